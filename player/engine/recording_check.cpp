#include "recording_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace tessaly {
namespace {

// The control addresses its file with 32-bit offsets.
constexpr int64_t kLargestRecording = INT32_MAX;

std::string CannotOpen(const std::string& path, const std::string& reason) {
  return path + " cannot be opened: " + reason + ".";
}

// Owns a descriptor for as long as the check runs.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::optional<std::string> RecordingRefusal(const std::string& path) {
  // Not blocking, so that a FIFO without a writer cannot hang the player.
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) return CannotOpen(path, std::strerror(errno));
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return CannotOpen(path, std::strerror(errno));
  if (S_ISDIR(info.st_mode)) return CannotOpen(path, std::strerror(EISDIR));
  if (!S_ISREG(info.st_mode)) return CannotOpen(path, "it is not a regular file");
  if (info.st_size > kLargestRecording) return CannotOpen(path, std::strerror(EFBIG));
  return std::nullopt;
}

}  // namespace tessaly
