#include "locked_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace tessaly::platform {
namespace {

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t done = ::write(fd, text.data(), text.size());
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    text.remove_prefix(static_cast<size_t>(done));
  }
  return true;
}

}  // namespace

LockedFolder::LockedFolder(const std::string& path) : path_(path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    ::close(fd_);
    fd_ = -1;
    return;
  }
}

LockedFolder::~LockedFolder() {
  if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
}

// One fixed name per file: under the lock nobody else writes it, and a temporary that a killed
// writer left behind is simply replaced by the next one.
std::string LockedFolder::temporaryName(std::string_view name) const {
  std::string temporary(".");
  temporary.append(name).append(".tmp");
  return temporary;
}

bool LockedFolder::replaceFile(std::string_view name, std::string_view text) const {
  if (!isLocked()) return false;
  const std::string target(name);
  const std::string temporary = temporaryName(name);
  ::unlinkat(fd_, temporary.c_str(), 0);
  const int file =
      ::openat(fd_, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (file < 0) return false;
  const bool written = WriteAll(file, text) && ::fsync(file) == 0;
  const bool closed = ::close(file) == 0;
  if (!written || !closed || ::renameat(fd_, temporary.c_str(), fd_, target.c_str()) != 0) {
    ::unlinkat(fd_, temporary.c_str(), 0);
    return false;
  }
  ::fsync(fd_);  // the rename itself must outlive a crash too
  return true;
}

bool LockedFolder::removeFile(std::string_view name) const {
  if (!isLocked()) return false;
  ::unlinkat(fd_, temporaryName(name).c_str(), 0);
  const bool removed = ::unlinkat(fd_, std::string(name).c_str(), 0) == 0 || errno == ENOENT;
  if (removed) ::fsync(fd_);
  return removed;
}

}  // namespace tessaly::platform
