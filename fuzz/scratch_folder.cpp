#include "scratch_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace brindle::fuzz {
namespace {

// Memory-backed where the system has it: on a disk file system every truncated and rewritten
// file may be flushed at once, which makes a target a hundred times slower.
std::string MakeFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string base = tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
  if (tmp == nullptr && ::access("/dev/shm", W_OK | X_OK) == 0) base = "/dev/shm";
  std::string pattern = base + "/brindle-fuzz.XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("brindle fuzz: cannot make a scratch folder");
    std::abort();
  }
  return pattern;
}

}  // namespace

const std::string& ScratchFolder() {
  // Never destroyed: the exit handler that removes the folder still needs its name.
  static const std::string* const folder = [] {
    const std::string* made = new std::string(MakeFolder());
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ScratchFolder(), ignored);
    });
    return made;
  }();
  return *folder;
}

std::string ScratchPath(std::string_view name) {
  return ScratchFolder() + "/" + std::string(name);
}

void WriteScratchFile(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  bool written = fd >= 0;
  for (size_t done = 0; written && done < bytes.size();) {
    const ssize_t got = ::write(fd, bytes.data() + done, bytes.size() - done);
    written = got > 0;
    if (written) done += static_cast<size_t>(got);
  }
  if (fd >= 0) ::close(fd);
  if (!written) {
    std::perror(("brindle fuzz: cannot write " + path).c_str());
    std::abort();
  }
}

}  // namespace brindle::fuzz
