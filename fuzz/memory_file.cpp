/*
 * Holds a fuzz input in an anonymous memory file that readers open through its /proc/self/fd path;
 * setContent replaces the bytes and size reads the current length back.
 */
#include "memory_file.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fuzz_check.h"

namespace brindle::fuzz {

MemoryFile::MemoryFile(const char* name) : fd_(::memfd_create(name, MFD_CLOEXEC)) {
  FUZZ_CHECK(fd_ >= 0);
  path_ = "/proc/self/fd/" + std::to_string(fd_);
}

MemoryFile::~MemoryFile() {
  ::close(fd_);
}

void MemoryFile::setContent(std::string_view bytes) {
  // Truncating first drops any tail that a longer earlier content would leave past the new end.
  FUZZ_CHECK(::ftruncate(fd_, 0) == 0);
  FUZZ_CHECK(::pwrite(fd_, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()));
}

long MemoryFile::size() const {
  struct stat info {};
  FUZZ_CHECK(::fstat(fd_, &info) == 0);
  return static_cast<long>(info.st_size);
}

}  // namespace brindle::fuzz
