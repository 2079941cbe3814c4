/*
 * Takes an exclusive flock on a lock file, retrying every 10 ms until the time limit, and holds it
 * until destruction.
 */
#include "running_copy_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace tessaly::platform {
namespace {

constexpr std::chrono::milliseconds kRetryInterval{10};

}  // namespace

RunningCopyLock::RunningCopyLock(const std::string& path, std::chrono::milliseconds limit) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // Only a busy lock or an interrupted call is retried; any other error, or reaching the deadline,
  // closes the file and leaves fd_ as it was.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
      ::close(fd);
      return;
    }
    std::this_thread::sleep_for(kRetryInterval);
  }
  fd_ = fd;
}

RunningCopyLock::~RunningCopyLock() {
  if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
}

}  // namespace tessaly::platform
