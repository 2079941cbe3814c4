#include "vox_converter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <limits>
#include <memory>

#include "background_writer.h"
#include "brindle_codes.h"
#include "posix_file.h"
#include "riff_wave_header.h"
#include "vox_codec.h"

namespace brindle {
namespace {

// Larger than one 4096-byte step so a long file costs few system calls; the output is the same
// whatever the chunk size, because the decoder state runs on across chunks.
constexpr size_t kChunkBytes = 64 * 1024;
constexpr int kMaxSamplesPerByte = 4;

ConvertResult Failure(ConvertStatus status, int error = errno) {
  return {status, error, {}};
}

// The path by which an open file was reached, links resolved; empty when it cannot be told.
std::string PathOf(int fd) {
  char path[PATH_MAX];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = ::readlink(link.c_str(), path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

// True while `path` itself (not a link to it) names the open file.
bool NamesFile(const std::string& path, int fd) {
  struct stat named {};
  struct stat open {};
  return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 &&
         named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// Keeping existing files protects what they hold; a pipe, FIFO or terminal named as the output
// (standard output among them) holds nothing to lose, so it is written as it is. Anything else
// stays refused with EEXIST.
FileHandle OpenStream(const std::string& path) {
  FileHandle file = OpenForWriting(path, false);
  struct stat info {};
  if (file.isOpen() && ::fstat(file.get(), &info) == 0 &&
      (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode) || S_ISSOCK(info.st_mode)))
    return file;
  errno = EEXIST;
  return FileHandle();
}

// Where the samples are written, and the name they end up under.
struct Destination {
  FileHandle file;
  std::string writePath;
  std::string finalPath;  // differs from writePath when a replacement is renamed into place
};

// A hidden file beside `path`, with the given permissions, for writing a replacement.
ConvertResult CreateSibling(const std::string& path, mode_t mode, Destination& destination) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string pattern = folder + "." + name + ".XXXXXX";
  destination.file = FileHandle(::mkostemp(pattern.data(), O_CLOEXEC));
  if (!destination.file.isOpen())
    return {ConvertStatus::DestinationUnwritable, errno, folder + "." + name + ".XXXXXX"};
  ::fchmod(destination.file.get(), mode);
  destination.writePath = pattern;
  destination.finalPath = path;
  return {};
}

// Opens the destination, and refuses it when it is the source, by what the descriptors refer
// to: a name swapped for a link to the source between a check and an open cannot slip through.
// An existing regular file being replaced when done stays untouched until the rename; one being
// replaced in place is emptied only after the check.
ConvertResult OpenDestination(int source, const std::string& wavFileOut, ExistingOutput existing,
                              Destination& destination) {
  if (existing == ExistingOutput::ReplaceWhenDone) {
    const FileHandle probe(::open(wavFileOut.c_str(), O_PATH | O_CLOEXEC));
    struct stat info {};
    if (probe.isOpen() && ::fstat(probe.get(), &info) == 0 && S_ISREG(info.st_mode)) {
      if (SameFile(source, probe.get())) return Failure(ConvertStatus::DestinationIsSource, 0);
      // Through a link, the file it leads to is replaced and the link stays.
      const std::string target = PathOf(probe.get());
      if (target.empty() || !NamesFile(target, probe.get()))
        return Failure(ConvertStatus::DestinationUnwritable, ENOENT);
      return CreateSibling(target, info.st_mode & 07777, destination);
    }
  }
  destination.file = OpenForWriting(wavFileOut, existing == ExistingOutput::Keep);
  if (!destination.file.isOpen() && errno == EEXIST) destination.file = OpenStream(wavFileOut);
  if (!destination.file.isOpen()) {
    return Failure(errno == EEXIST ? ConvertStatus::DestinationExists
                                   : ConvertStatus::DestinationUnwritable);
  }
  if (SameFile(source, destination.file.get()))
    return Failure(ConvertStatus::DestinationIsSource, 0);
  if (!EmptyRegularFile(destination.file.get()))
    return Failure(ConvertStatus::DestinationUnwritable);
  destination.writePath = destination.finalPath = wavFileOut;
  return {};
}

// Creating a WAV file that fails halfway leaves nothing behind; a device or pipe named as the
// output is never unlinked, nor is whatever else the name has come to refer to meanwhile.
void RemovePartialOutput(int fd, const std::string& path) {
  if (NamesFile(path, fd)) ::unlink(path.c_str());
}

}  // namespace

uint64_t WavDataSize(uint64_t voxBytes, int slower) {
  switch (SlowerMode(slower)) {
    case 0:
      return 4 * voxBytes;
    case 3:
      return 8 * voxBytes;
    default:
      return 6 * voxBytes;
  }
}

uint64_t MaxWavSourceBytes(int slower) {
  // The RIFF size field holds the header's remaining 36 bytes plus the samples. Dividing the
  // limit, rather than multiplying the length, cannot overflow whatever the length.
  constexpr uint64_t kMaxDataSize =
      std::numeric_limits<uint32_t>::max() - (kRiffWaveHeaderSize - 8);
  return kMaxDataSize / WavDataSize(1, slower);
}

ConvertResult ConvertVoxToWav(const BrindleProperties& properties, const std::string& voxFileIn,
                              const std::string& wavFileOut, ExistingOutput existing) {
  const int16_t limit = PredictorLimit(properties.maxbitlevel);
  const int slower = SlowerMode(properties.slower);
  const auto samplesPerSec = static_cast<uint32_t>(1000 * properties.pmsrkhz);

  FileHandle source = OpenRegularFileForReading(voxFileIn);
  if (!source.isOpen()) return Failure(ConvertStatus::SourceUnreadable);
  const int64_t length = FileLength(source.get());
  if (length < 0) return Failure(ConvertStatus::SourceUnreadable);
  if (static_cast<uint64_t>(length) > MaxWavSourceBytes(slower)) {
    errno = EFBIG;
    return Failure(ConvertStatus::SourceTooLong);
  }
  const uint64_t dataSize = WavDataSize(static_cast<uint64_t>(length), slower);

  Destination destination;
  if (ConvertResult opened = OpenDestination(source.get(), wavFileOut, existing, destination);
      opened.status != ConvertStatus::Done)
    return opened;
  FileHandle& target = destination.file;
  const std::string& writePath = destination.writePath;

  auto fail = [&](ConvertStatus status) {
    const int error = errno;
    RemovePartialOutput(target.get(), writePath);
    return Failure(status, error);
  };

  const auto header = MakeRiffWaveHeader(samplesPerSec, static_cast<uint32_t>(dataSize)).bytes();
  if (!WriteFully(target.get(), header.data(), header.size()))
    return fail(ConvertStatus::WriteFailed);

  auto input = std::make_unique<uint8_t[]>(kChunkBytes);
  VoxDecoderState state;  // private to this conversion
  uint64_t remaining = static_cast<uint64_t>(length);
  BackgroundWriter writer(target.get(), kChunkBytes * kMaxSamplesPerByte * sizeof(int16_t));
  while (remaining > 0) {
    const size_t wanted = remaining < kChunkBytes ? static_cast<size_t>(remaining) : kChunkBytes;
    const ssize_t got = ReadFully(source.get(), input.get(), wanted);
    // A read error, or a file that shrank under us, would leave a header that lies about the
    // data: that is a failed conversion, not a short file.
    if (got != static_cast<ssize_t>(wanted)) {
      const int error = got >= 0 ? EIO : errno;
      writer.finish();
      errno = error;
      return fail(ConvertStatus::SourceUnreadable);
    }
    auto* samples = static_cast<int16_t*>(writer.nextBuffer());
    const size_t produced =
        DecodeVoxConverterBlock(state, input.get(), wanted, limit, slower, samples);
    if (!writer.submit(produced * sizeof(int16_t))) return fail(ConvertStatus::WriteFailed);
    remaining -= wanted;
  }
  if (!writer.finish()) return fail(ConvertStatus::WriteFailed);
  if (::close(target.release()) != 0 ||
      (writePath != destination.finalPath &&
       ::rename(writePath.c_str(), destination.finalPath.c_str()) != 0)) {
    const int error = errno;
    ::unlink(writePath.c_str());
    return Failure(ConvertStatus::WriteFailed, error);
  }
  return {};
}

int16_t zq_Brindle(const BrindleProperties& properties, const std::string& voxFileIn,
                   const std::string& wavFileOut) {
  switch (ConvertVoxToWav(properties, voxFileIn, wavFileOut, ExistingOutput::Replace).status) {
    case ConvertStatus::Done:
      return 0;
    case ConvertStatus::SourceUnreadable:
    case ConvertStatus::SourceTooLong:
      return kOpenFailed;
    default:
      return kOutputFailed;
  }
}

int16_t zq_GetWaveHeader(const BrindleProperties& properties, const std::string& voxFileIn,
                         int16_t& FormatTag, int16_t& Channels, int32_t& SamplesPerSec,
                         int32_t& AvgBytesPerSec, int16_t& BlockAlign, int16_t& BitsPerSample,
                         int16_t& CbSize, int32_t& Size, int16_t& Offset) {
  int64_t length = -1;
  {
    FileHandle file = OpenRegularFileForReading(voxFileIn);
    if (file.isOpen()) length = FileLength(file.get());
  }
  if (length < 0) return kOpenFailed;
  if (length > std::numeric_limits<int32_t>::max() / 4) {
    errno = EFBIG;
    return kOpenFailed;
  }
  FormatTag = 1;
  Channels = 1;
  SamplesPerSec = 1000 * properties.pmsrkhz;
  AvgBytesPerSec = 2 * SamplesPerSec;
  BlockAlign = 2;
  BitsPerSample = 16;
  CbSize = 0;
  Size = static_cast<int32_t>(4 * length);
  Offset = kRiffWaveHeaderSize;
  return 0;
}

}  // namespace brindle
