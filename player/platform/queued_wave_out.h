// The rules every wave-output device shares: handles, the format it accepts, header flags,
// queue order, refusals while buffers are out, and error texts. A backend only starts and
// stops the thing that takes audio out of each device's queue.
#pragma once

#include <map>
#include <memory>

#include "wave_buffer_queue.h"
#include "wave_out.h"

namespace tessaly::platform {

inline constexpr std::uint32_t kMinSampleRate = 1000;
inline constexpr std::uint32_t kMaxSampleRate = 192000;

// Only 16-bit mono PCM with consistent block and byte rates is accepted.
bool isPlayableFormat(const WaveFormatEx& format);

class QueuedWaveOut : public WaveOut {
 public:
  MmResult open(WaveOutHandle* handle, const WaveFormatEx* format, QObject* window) override;
  MmResult prepareHeader(WaveOutHandle handle, WaveHeader* header) override;
  MmResult unprepareHeader(WaveOutHandle handle, WaveHeader* header) override;
  MmResult write(WaveOutHandle handle, WaveHeader* header) override;
  MmResult reset(WaveOutHandle handle) override;
  MmResult close(WaveOutHandle handle) override;
  MmResult getPositionBytes(WaveOutHandle handle, std::uint32_t* bytes) override;
  QString errorText(MmResult code) const override;

 protected:
  // Starts taking audio out of `queue` for a device just opened as `handle`. A failure is
  // returned through fail().
  virtual MmResult startDevice(WaveOutHandle handle, const WaveFormatEx& format,
                               WaveBufferQueue& queue) = 0;
  // Stops it; when this returns nothing touches the device's queue any more.
  virtual void stopDevice(WaveOutHandle handle) = 0;

  // Remembers a failure and what the sound system said about it, for errorText().
  MmResult fail(MmResult code, const QString& detail = {});
  WaveBufferQueue* find(WaveOutHandle handle) const;
  // Stops every open device without returning its buffers; for a backend's destructor.
  void abandonAll();

 private:
  std::map<WaveOutHandle, std::unique_ptr<WaveBufferQueue>> devices_;
  WaveOutHandle lastHandle_ = 0;
  MmResult lastFailure_ = MMSYSERR_NOERROR;
  QString lastFailureDetail_;
};

}  // namespace tessaly::platform
