// The records the player hands to the wave-output device, with the field names its sound code
// uses.
#pragma once

#include <cstdint>

namespace tessaly::platform {

// Names an open wave-output device; 0 means none.
using WaveOutHandle = std::uint32_t;

inline constexpr std::uint16_t WAVE_FORMAT_PCM = 1;

struct WaveFormatEx {
  std::uint16_t wFormatTag = 0;
  std::uint16_t nChannels = 0;
  std::uint32_t nSamplesPerSec = 0;
  std::uint32_t nAvgBytesPerSec = 0;
  std::uint16_t nBlockAlign = 0;
  std::uint16_t wBitsPerSample = 0;
  std::uint16_t cbSize = 0;
};

inline constexpr std::uint32_t WHDR_DONE = 0x01;
inline constexpr std::uint32_t WHDR_PREPARED = 0x02;
inline constexpr std::uint32_t WHDR_BEGINLOOP = 0x04;
inline constexpr std::uint32_t WHDR_ENDLOOP = 0x08;
inline constexpr std::uint32_t WHDR_INQUEUE = 0x10;

// One buffer of audio. The caller owns the record and its memory; between write and the
// buffer-done message the device owns both, and lpNext and reserved are the device's own.
struct WaveHeader {
  char* lpData = nullptr;
  std::uint32_t dwBufferLength = 0;
  std::uint32_t dwBytesRecorded = 0;
  std::uintptr_t dwUser = 0;
  std::uint32_t dwFlags = 0;
  std::uint32_t dwLoops = 0;
  WaveHeader* lpNext = nullptr;
  std::uintptr_t reserved = 0;
};

// Posted to the device's window for every buffer it has finished with: wParam is the device
// handle, lParam the address of the WaveHeader.
inline constexpr std::uint32_t MM_WOM_DONE = 0x3BD;

}  // namespace tessaly::platform
