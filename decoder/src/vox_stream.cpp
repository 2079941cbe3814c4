#include "vox_stream.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

namespace brindle {
namespace {

constexpr int kGuardSlots = 2;
// Every sample one call can produce, slow-down insertions included: 2n + (2n + 2) / 3.
constexpr int kMaxProduced = 2 * kMaxReadBytes + (2 * kMaxReadBytes + 2) / 3;

// The reader's rule inserts a sample only for the modes 1, 2 and 3, tested one by one; any other
// value (a saved state skips the property's change rule) inserts nothing, as mode 0 does.
int ReaderSlowerMode(int16_t slower) {
  return slower >= 1 && slower <= 3 ? slower : 0;
}

// A 64-bit count as a 32-bit result, held at the nearest end when it does not fit.
int32_t Saturated(int64_t value) {
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value < kMin ? kMin : (value > kMax ? kMax : value));
}

}  // namespace

VoxDecoderState& SharedVoxDecoderState() {
  static VoxDecoderState state;
  return state;
}

VoxStream::VoxStream(const BrindleProperties& properties)
    : properties_(properties),
      input_(new uint8_t[kMaxReadBytes]),
      output_(new int16_t[kGuardSlots + kMaxProduced]) {}

VoxStream::~VoxStream() {
  zq_CloseVox();
}

int16_t VoxStream::zq_OpenVox(const std::string& voxFileIn) {
  if (file_.isOpen()) zq_CloseVox();
  FileHandle file = OpenRegularFileForReading(voxFileIn);
  // Positions and lengths travel as 32-bit values: a longer file cannot be addressed.
  if (!file.isOpen()) return kOpenFailed;
  if (FileLength(file.get()) > std::numeric_limits<int32_t>::max()) {
    errno = EFBIG;
    return kOpenFailed;
  }
  file_ = std::move(file);
  return 0;
}

int16_t VoxStream::zq_CloseVox() {
  ResetVoxDecoder(SharedVoxDecoderState());
  file_.close();
  return 0;
}

int16_t VoxStream::zq_ReadVox(intptr_t pointerToBuffer, int32_t bufferSize, int16_t volume) {
  if (!file_.isOpen()) return kNoFileOpen;
  // A negative size asks for nothing; a size above 32768 gets a full 8192-byte read, which
  // fills at most 32768 of its bytes.
  if (bufferSize < 4) return 0;
  const int wanted = bufferSize / 4 < kMaxReadBytes ? bufferSize / 4 : kMaxReadBytes;
  const ssize_t got = ReadFully(file_.get(), input_.get(), static_cast<size_t>(wanted));
  if (got <= 0) return 0;
  const int n = static_cast<int>(got);

  ReaderCall call{.limit = PredictorLimit(properties_.maxbitlevel),
                  .volume = volume,
                  .minhigh = properties_.minhigh,
                  .minlow = properties_.minlow,
                  .slower = ReaderSlowerMode(properties_.slower),
                  .cap = 2 * n,
                  .out = output_.get() + kGuardSlots};
  DecodeVoxReaderBlock(SharedVoxDecoderState(), input_.get(), static_cast<size_t>(n), call);

  const int delivered = call.count - call.inserted;
  if (delivered > 0)
    std::memcpy(reinterpret_cast<void*>(pointerToBuffer), call.out,
                static_cast<size_t>(delivered) * sizeof(int16_t));

  // Inserted samples pushed source samples out of this call: read their bytes again next time,
  // unless too little of the file is left.
  if (call.inserted > 0) {
    const int64_t back = call.inserted / 2;
    const int64_t position = currentPosition();
    const int64_t length = FileLength(file_.get());
    if (position >= 0 && length - position > back)
      ::lseek(file_.get(), static_cast<off_t>(position - back), SEEK_SET);
  }
  return static_cast<int16_t>(delivered / 2);
}

int32_t VoxStream::zq_DataRemaining() {
  if (!file_.isOpen()) return kNoFileOpen;
  // The file may have grown past 2 GiB since it was opened: more remains than 32 bits can say.
  return Saturated(FileLength(file_.get()) - currentPosition());
}

int32_t VoxStream::zq_FilePosition(int32_t offset, int16_t origin) {
  if (!file_.isOpen()) return kNoFileOpen;
  int64_t base = 0;
  switch (origin) {
    case 0:
      base = 0;
      break;
    case 1:
      base = currentPosition();
      break;
    case 2:
      base = FileLength(file_.get());
      break;
    default:
      return kMoveRefused;
  }
  const int64_t target = base + offset;
  if (base < 0 || target < 0 || target > std::numeric_limits<int32_t>::max()) return kMoveRefused;
  if (::lseek(file_.get(), static_cast<off_t>(target), SEEK_SET) < 0) return kMoveRefused;
  return static_cast<int32_t>(target);
}

int32_t VoxStream::zq_FileSz() {
  if (!file_.isOpen()) return kNoFileOpen;
  const int64_t length = FileLength(file_.get());
  return length > std::numeric_limits<int32_t>::max() ? -1 : static_cast<int32_t>(length);
}

int64_t VoxStream::currentPosition() const {
  return static_cast<int64_t>(::lseek(file_.get(), 0, SEEK_CUR));
}

}  // namespace brindle
