#include "recording_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tessaly {
namespace {

// The control addresses its file with 32-bit offsets.
constexpr int64_t kLargestRecording = INT32_MAX;

bool StartsWith(const unsigned char* bytes, ssize_t size, std::string_view start, int at = 0) {
  return size >= at + static_cast<ssize_t>(start.size()) &&
         std::memcmp(bytes + at, start.data(), start.size()) == 0;
}

// An MPEG audio frame header: the frame sync, then a version, layer, bit rate and sample rate
// that all exist, which the first bytes of a VOX recording hardly ever make.
bool IsMpegFrameHeader(const unsigned char* b, ssize_t size) {
  if (size < 4 || b[0] != 0xFF || (b[1] & 0xE0) != 0xE0) return false;
  const int version = (b[1] >> 3) & 3;
  const int layer = (b[1] >> 1) & 3;
  const int bitRate = b[2] >> 4;
  const int sampleRate = (b[2] >> 2) & 3;
  return version != 1 && layer != 0 && bitRate != 0 && bitRate != 15 && sampleRate != 3;
}

// The formats whose signature at the start of a file says for certain that it is not VOX.
const char* OtherFormat(const unsigned char* b, ssize_t size) {
  if (StartsWith(b, size, "RIFF") && StartsWith(b, size, "WAVE", 8)) return "a WAV file";
  if (StartsWith(b, size, "ID3") || IsMpegFrameHeader(b, size)) return "an MP3 file";
  if (StartsWith(b, size, "OggS")) return "an Ogg file";
  if (StartsWith(b, size, "fLaC")) return "a FLAC file";
  if (StartsWith(b, size, "FORM") &&
      (StartsWith(b, size, "AIFF", 8) || StartsWith(b, size, "AIFC", 8)))
    return "an AIFF file";
  if (StartsWith(b, size, ".snd")) return "an AU file";
  return nullptr;
}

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
  unsigned char start[12] = {};
  const ssize_t got = ::read(file.get(), start, sizeof start);
  if (got < 0) return CannotOpen(path, std::strerror(errno));
  if (const char* format = OtherFormat(start, got))
    return path + " is " + format + ", not a VOX recording.";
  return std::nullopt;
}

}  // namespace tessaly
