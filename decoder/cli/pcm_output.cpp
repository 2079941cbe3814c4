#include "pcm_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace brindle::cli {

OutputOpening PcmOutput::open(int input) {
  if (isStandardOutput()) {
    fd_ = STDOUT_FILENO;
    return OutputOpening::Opened;
  }
  file_ = OpenForWriting(path_, false);
  fd_ = file_.get();
  if (!file_.isOpen()) return OutputOpening::Failed;
  if (SameFile(input, fd_)) {
    file_.close();
    fd_ = -1;
    return OutputOpening::IsInput;
  }
  ::fstat(fd_, &opened_);
  return EmptyRegularFile(fd_) ? OutputOpening::Opened : OutputOpening::Failed;
}

bool PcmOutput::write(const void* data, size_t size) {
  written_ += size;
  return WriteFully(fd_, data, size);
}

bool PcmOutput::close() {
  if (!file_.isOpen()) return true;
  // Some file systems report a failed write only when the file is closed.
  return ::close(file_.release()) == 0;
}

bool PcmOutput::discard() {
  file_.close();
  if (isStandardOutput() || !S_ISREG(opened_.st_mode)) return false;
  // Only the file this run wrote is removed, not whatever the name has come to refer to since.
  struct stat named {};
  const bool removed = ::lstat(path_.c_str(), &named) == 0 && named.st_dev == opened_.st_dev &&
                       named.st_ino == opened_.st_ino && ::unlink(path_.c_str()) == 0;
  return removed && written_ > 0;
}

}  // namespace brindle::cli
