// The stream reader over any bytes, with any property values, and any sequence of reads, moves
// and queries.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "memory_file.h"
#include "take_properties.h"
#include "vox_stream.h"

namespace {

using brindle::fuzz::FuzzInput;

constexpr int kMaxOperations = 64;
constexpr int32_t kLargestWrite = 4 * brindle::kMaxReadBytes;

// A read into memory exactly as large as the reader may fill, so that one byte more is caught.
void Read(brindle::VoxStream& stream, int32_t bufferSize, int16_t volume) {
  const int32_t room = std::clamp(bufferSize, int32_t{0}, kLargestWrite);
  const auto buffer = std::make_unique<uint8_t[]>(static_cast<size_t>(room));
  const int16_t got =
      stream.zq_ReadVox(reinterpret_cast<intptr_t>(buffer.get()), bufferSize, volume);
  if (!stream.isOpen()) {
    FUZZ_CHECK(got == brindle::kNoFileOpen);
    return;
  }
  FUZZ_CHECK(got >= 0 && 4 * int32_t{got} <= room);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const brindle::BrindleProperties properties = brindle::fuzz::TakeProperties(input);
  // Each operation: what to do, then a 32-bit and a 16-bit argument; the rest is the file.
  struct Operation {
    size_t kind;
    int32_t wide;
    int16_t narrow;
  };
  std::vector<Operation> operations(input.pick(kMaxOperations + 1));
  for (Operation& operation : operations) {
    operation.kind = input.pick(7);
    operation.wide = input.take<int32_t>();
    operation.narrow = input.take<int16_t>();
  }
  const std::string content = input.rest();
  static brindle::fuzz::MemoryFile voice("voice.vox");
  voice.setContent(content);

  brindle::VoxStream stream(properties);
  FUZZ_CHECK(stream.zq_OpenVox(voice.path()) == 0);
  FUZZ_CHECK(stream.zq_FileSz() == static_cast<int32_t>(content.size()));
  for (const Operation& operation : operations) {
    switch (operation.kind) {
      case 0:  // the sizes a player asks for, and the odd ones below 4
        Read(stream, static_cast<int16_t>(operation.wide), operation.narrow);
        break;
      case 1:
        Read(stream, operation.wide, operation.narrow);
        break;
      case 2: {
        const int32_t moved = stream.zq_FilePosition(operation.wide, operation.narrow);
        FUZZ_CHECK(moved >= 0 || moved == brindle::kMoveRefused || moved == brindle::kNoFileOpen);
        break;
      }
      case 3:
        stream.zq_DataRemaining();
        break;
      case 4:
        stream.zq_FileSz();
        break;
      case 5:
        stream.zq_CloseVox();
        break;
      default:
        stream.zq_OpenVox(voice.path());
        break;
    }
  }
  return 0;
}
