#include "vox_converter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

ConvertResult Failure(ConvertStatus status, int error = errno) { return {status, error}; }

bool SameFile(int fd, const std::string& path) {
  struct stat open {}, named {};
  return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 &&
         open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

bool IsRegularFile(const std::string& path, mode_t* mode) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  *mode = info.st_mode & 07777;
  return true;
}

// A hidden file beside `path`, with the given permissions, for writing a replacement.
FileHandle CreateSibling(const std::string& path, mode_t mode, std::string* siblingPath) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string pattern = folder + "." + name + ".XXXXXX";
  FileHandle file(::mkostemp(pattern.data(), O_CLOEXEC));
  if (file.isOpen()) {
    ::fchmod(file.get(), mode);
    *siblingPath = pattern;
  }
  return file;
}

// Creating a WAV file that fails halfway leaves nothing behind; a device or pipe named as
// the output is never unlinked.
void RemovePartialOutput(int fd, const std::string& path) {
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) ::unlink(path.c_str());
}

}  // namespace

uint64_t WavDataSize(uint64_t voxBytes, int slower) {
  switch (SlowerMode(slower)) {
    case 0: return 4 * voxBytes;
    case 3: return 8 * voxBytes;
    default: return 6 * voxBytes;
  }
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
  const uint64_t dataSize = WavDataSize(static_cast<uint64_t>(length), slower);
  if (36 + dataSize > std::numeric_limits<uint32_t>::max()) {
    errno = EFBIG;
    return Failure(ConvertStatus::SourceTooLong);
  }
  if (SameFile(source.get(), wavFileOut)) return Failure(ConvertStatus::DestinationIsSource, 0);

  // Replacing a regular file when done keeps the old one until the new one is complete.
  std::string writePath = wavFileOut;
  FileHandle target;
  mode_t existingMode = 0;
  if (existing == ExistingOutput::ReplaceWhenDone && IsRegularFile(wavFileOut, &existingMode)) {
    target = CreateSibling(wavFileOut, existingMode, &writePath);
  } else {
    const int createFlags = existing == ExistingOutput::Keep ? O_EXCL : O_TRUNC;
    target = FileHandle(::open(wavFileOut.c_str(),
                               O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | createFlags, 0666));
  }
  if (!target.isOpen()) {
    return Failure(errno == EEXIST ? ConvertStatus::DestinationExists
                                   : ConvertStatus::DestinationUnwritable);
  }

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
      (writePath != wavFileOut && ::rename(writePath.c_str(), wavFileOut.c_str()) != 0)) {
    const int error = errno;
    ::unlink(writePath.c_str());
    return Failure(ConvertStatus::WriteFailed, error);
  }
  return {};
}

int16_t zq_Brindle(const BrindleProperties& properties, const std::string& voxFileIn,
                   const std::string& wavFileOut) {
  switch (ConvertVoxToWav(properties, voxFileIn, wavFileOut, ExistingOutput::Replace).status) {
    case ConvertStatus::Done: return 0;
    case ConvertStatus::SourceUnreadable:
    case ConvertStatus::SourceTooLong: return kOpenFailed;
    default: return kOutputFailed;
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
  if (4 * length > std::numeric_limits<int32_t>::max()) {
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
