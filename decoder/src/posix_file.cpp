/*
 * Opens files with O_NONBLOCK so that a FIFO cannot stall the open itself, then clears the flag so
 * later reads and writes wait normally. FileHandle owns each descriptor and closes it when it is
 * reassigned or destroyed. The read and write loops retry on EINTR and keep going after partial
 * transfers until they have the full count, reach end of file or hit an error.
 */
#include "posix_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace brindle {
namespace {

// Only the open itself must not wait; reads and writes afterwards do.
void ClearNonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  // If F_GETFL fails, the descriptor stays non-blocking.
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

}  // namespace

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  // Without this check, moving a handle onto itself would close the descriptor it is about to
  // keep.
  if (this != &other) {
    close();
    fd_ = other.release();
  }
  return *this;
}

int FileHandle::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void FileHandle::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

FileHandle OpenRegularFileForReading(const std::string& path) {
  FileHandle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!file.isOpen()) return file;
  struct stat info {};
  // errno is left as fstat set it; the handle's destructor closes the descriptor.
  if (::fstat(file.get(), &info) != 0) return FileHandle();
  if (!S_ISREG(info.st_mode)) {
    // fstat succeeded here, so errno is set by hand to give callers a reason.
    errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    return FileHandle();
  }
  ClearNonBlocking(file.get());
  return file;
}

FileHandle OpenForWriting(const std::string& path, bool exclusive) {
  const int flags =
      O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (exclusive ? O_EXCL : 0);
  // The file is created with mode 0666 less the umask. A FIFO with no reader fails at once with
  // ENXIO instead of blocking.
  FileHandle file(::open(path.c_str(), flags, 0666));
  if (file.isOpen()) ClearNonBlocking(file.get());
  return file;
}

bool EmptyRegularFile(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return false;
  // Pipes, devices and files that are already empty return true without calling ftruncate.
  return !S_ISREG(info.st_mode) || info.st_size == 0 || ::ftruncate(fd, 0) == 0;
}

bool SameFile(int first, int second) {
  struct stat a {};
  struct stat b {};
  return ::fstat(first, &a) == 0 && ::fstat(second, &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

int64_t FileLength(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return -1;
  return static_cast<int64_t>(info.st_size);
}

ssize_t ReadFully(int fd, void* buffer, size_t size) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(fd, bytes + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    // End of file: the short count is returned, which is 0 for an empty file.
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<ssize_t>(done);
}

bool WriteFully(int fd, const void* buffer, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  size_t done = 0;
  while (done < size) {
    const ssize_t put = ::write(fd, bytes + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      // A write that returns 0 sets no errno, so EIO is given as the reason.
      if (put == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(put);
  }
  return true;
}

}  // namespace brindle
