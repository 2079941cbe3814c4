#include "pcm_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace brindle::cli {

PcmOutput::~PcmOutput() {
  file_.close();
}

bool PcmOutput::open() {
  if (isStandardOutput()) {
    fd_ = STDOUT_FILENO;
    return true;
  }
  file_ = FileHandle(::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  fd_ = file_.get();
  return file_.isOpen();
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
  if (isStandardOutput()) return false;
  struct stat info {};
  const bool regular = ::stat(path_.c_str(), &info) == 0 && S_ISREG(info.st_mode);
  file_.close();
  return regular && ::unlink(path_.c_str()) == 0 && written_ > 0;
}

}  // namespace brindle::cli
