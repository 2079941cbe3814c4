// The stream reader: opens a voice file and decodes it on demand into the caller's memory.
// The decoder state is one per process, shared by every stream, as hosts of the control expect.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "brindle_codes.h"
#include "brindle_properties.h"
#include "posix_file.h"
#include "vox_codec.h"

namespace brindle {

// Largest read: 8192 source bytes per call (a BufferSize of 32768).
inline constexpr int kMaxReadBytes = 8192;

VoxDecoderState& SharedVoxDecoderState();

class VoxStream {
 public:
  // The properties are read at every call; they belong to the owner and must outlive the stream.
  explicit VoxStream(const BrindleProperties& properties);
  ~VoxStream();  // as zq_CloseVox
  VoxStream(const VoxStream&) = delete;
  VoxStream& operator=(const VoxStream&) = delete;

  int16_t zq_OpenVox(const std::string& voxFileIn);
  int16_t zq_CloseVox();
  // Decodes up to BufferSize / 4 source bytes into the memory at PointerToBuffer; returns the
  // bytes delivered divided by 4. Never writes more than BufferSize bytes there.
  int16_t zq_ReadVox(intptr_t pointerToBuffer, int32_t bufferSize, int16_t volume);
  int32_t zq_DataRemaining();
  int32_t zq_FilePosition(int32_t offset, int16_t origin);
  int32_t zq_FileSz();

  bool isOpen() const { return file_.isOpen(); }
  // The open file, for a caller that must tell it apart from what it writes; -1 when closed.
  int descriptor() const { return file_.get(); }

 private:
  int64_t currentPosition() const;

  const BrindleProperties& properties_;
  FileHandle file_;
  std::unique_ptr<uint8_t[]> input_;
  std::unique_ptr<int16_t[]> output_;  // two guard slots, then the produced samples
};

}  // namespace brindle
