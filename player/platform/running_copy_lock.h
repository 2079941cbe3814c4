// An exclusive lock on a file, waited for a limited time only: a start whose lock is held too
// long by a copy that hangs goes on without it rather than hang as well.
#pragma once

#include <chrono>
#include <string>

namespace tessaly::platform {

class RunningCopyLock {
 public:
  RunningCopyLock(const std::string& path, std::chrono::milliseconds limit);
  ~RunningCopyLock();
  RunningCopyLock(const RunningCopyLock&) = delete;
  RunningCopyLock& operator=(const RunningCopyLock&) = delete;

  bool isLocked() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace tessaly::platform
