/*
 * Lays out a RiffWaveHeader as 44 little-endian bytes: a RIFF chunk, a 16-byte PCM fmt chunk and a
 * data chunk header.
 */
#include "riff_wave_header.h"

#include <cstring>

namespace brindle {
namespace {

class LittleEndianWriter {
 public:
  explicit LittleEndianWriter(uint8_t* out) : out_(out) {}
  // The literal's array has five chars, and only the first four are copied, leaving out the
  // terminating zero.
  void tag(const char (&text)[5]) { put(reinterpret_cast<const uint8_t*>(text), 4); }
  void u16(uint16_t value) {
    const uint8_t b[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    put(b, 2);
  }
  void u32(uint32_t value) {
    u16(static_cast<uint16_t>(value));
    u16(static_cast<uint16_t>(value >> 16));
  }

 private:
  void put(const uint8_t* b, size_t n) {
    std::memcpy(out_, b, n);
    out_ += n;
  }
  uint8_t* out_;
};

}  // namespace

std::array<uint8_t, kRiffWaveHeaderSize> RiffWaveHeader::bytes() const {
  std::array<uint8_t, kRiffWaveHeaderSize> out{};
  LittleEndianWriter w(out.data());
  w.tag("RIFF");
  w.u32(riffSize);
  w.tag("WAVE");
  w.tag("fmt ");
  // This is the fmt chunk size for plain PCM. In all, 12 + 8 + 16 + 8 = 44 bytes.
  w.u32(16);
  w.u16(formatTag);
  w.u16(channels);
  w.u32(samplesPerSec);
  w.u32(avgBytesPerSec);
  w.u16(blockAlign);
  w.u16(bitsPerSample);
  w.tag("data");
  w.u32(dataSize);
  return out;
}

RiffWaveHeader MakeRiffWaveHeader(uint32_t samplesPerSec, uint32_t dataSize) {
  RiffWaveHeader header;
  // For example, 6000 Hz with 12000 data bytes gives riffSize 12036 and 12000 bytes per second:
  // one second of mono 16-bit sound. The channel, alignment and bit fields keep their defaults.
  header.riffSize = 36 + dataSize;
  header.samplesPerSec = samplesPerSec;
  header.avgBytesPerSec = 2 * samplesPerSec;
  header.dataSize = dataSize;
  return header;
}

}  // namespace brindle
