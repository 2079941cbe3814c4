// Wave output through SDL audio. Each open device has its own SDL device whose callback, on
// SDL's audio thread, takes the queued buffers' bytes in write order; silence fills the rest.
#pragma once

#include <map>
#include <memory>

#include "queued_wave_out.h"
#include "sdl_subsystem.h"

namespace tessaly::platform {

class SdlWaveOut : public QueuedWaveOut {
 public:
  SdlWaveOut() = default;
  ~SdlWaveOut() override;

 protected:
  MmResult startDevice(WaveOutHandle handle, const WaveFormatEx& format,
                       WaveBufferQueue& queue) override;
  void stopDevice(WaveOutHandle handle) override;

 private:
  struct Device {
    std::unique_ptr<SdlSubsystem> audio;
    std::uint32_t id = 0;
  };
  std::map<WaveOutHandle, Device> sdlDevices_;
};

// Frames SDL asks for per callback at `rate`: a power of two of 16 to 32 ms, short enough that
// the first buffer is heard quickly, long enough to keep the callback cheap.
std::uint16_t callbackFrames(std::uint32_t rate);

}  // namespace tessaly::platform
