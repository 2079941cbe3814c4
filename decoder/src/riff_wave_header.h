// The 44-byte RIFF/WAVE header with a 16-byte PCM format chunk: the one layout of a WAV file
// that the converter writes.
#pragma once

#include <array>
#include <cstdint>

namespace brindle {

inline constexpr int kRiffWaveHeaderSize = 44;

struct RiffWaveHeader {
  uint32_t riffSize = 36;  // 36 + dataSize: the rest of the file after this field
  uint16_t formatTag = 1;  // PCM
  uint16_t channels = 1;
  uint32_t samplesPerSec = 6000;
  uint32_t avgBytesPerSec = 12000;
  uint16_t blockAlign = 2;
  uint16_t bitsPerSample = 16;
  uint32_t dataSize = 0;

  std::array<uint8_t, kRiffWaveHeaderSize> bytes() const;
};

// The header of a mono 16-bit file at `samplesPerSec` with `dataSize` bytes of samples.
RiffWaveHeader MakeRiffWaveHeader(uint32_t samplesPerSec, uint32_t dataSize);

}  // namespace brindle
