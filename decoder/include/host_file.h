// Files a host takes from outside and must not trust: the registration file and the library it
// names. Only regular files are used. They are opened without waiting, so a FIFO cannot hang
// the host, and checked on the open descriptor; a file is read whole only up to a bound, so a
// link to an endless device cannot grow the host without end.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <optional>
#include <string>

namespace brindle {

// An open descriptor of `path` with what fstat says of it, or -1. The caller closes it.
inline int OpenWithoutWaiting(const std::string& path, struct stat& info) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0 && ::fstat(fd, &info) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// True when `path` is there but is not a regular file: a FIFO, a device or a folder.
inline bool IsSpecialFile(const std::string& path) {
  struct stat info {};
  const int fd = OpenWithoutWaiting(path, info);
  if (fd < 0) return false;
  ::close(fd);
  return !S_ISREG(info.st_mode);
}

// The whole text of a regular file of at most `maxBytes`; nothing for anything else, or for a
// file that turns out longer while it is read.
inline std::optional<std::string> ReadSmallRegularFile(const std::string& path, size_t maxBytes) {
  struct stat info {};
  const int fd = OpenWithoutWaiting(path, info);
  if (fd < 0) return std::nullopt;
  std::string text;
  bool fits = S_ISREG(info.st_mode) && static_cast<size_t>(info.st_size) <= maxBytes;
  if (fits) {
    text.resize(maxBytes + 1);  // one byte more shows a file that grew past the bound
    size_t done = 0;
    while (done < text.size()) {
      const ssize_t got = ::read(fd, text.data() + done, text.size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        fits = got == 0;
        break;
      }
      done += static_cast<size_t>(got);
    }
    fits = fits && done <= maxBytes;
    text.resize(done);
  }
  ::close(fd);
  if (!fits) return std::nullopt;
  return text;
}

}  // namespace brindle
