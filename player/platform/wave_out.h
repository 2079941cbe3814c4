// The wave-output device: the player queues buffers and gets each one back, in the order
// played, as an MM_WOM_DONE message posted to its window.
#pragma once

#include <QString>
#include <cstdint>

#include "mm_result.h"
#include "wave_types.h"

class QObject;

namespace tessaly::platform {

class WaveOut {
 public:
  virtual ~WaveOut() = default;

  // Opens a device for `format`; its buffer-done messages go to `window`, which must outlive
  // the device. On success *handle names the new device.
  virtual MmResult open(WaveOutHandle* handle, const WaveFormatEx* format, QObject* window) = 0;
  virtual MmResult prepareHeader(WaveOutHandle handle, WaveHeader* header) = 0;
  // Refused with WAVERR_STILLPLAYING while the device still holds the buffer.
  virtual MmResult unprepareHeader(WaveOutHandle handle, WaveHeader* header) = 0;
  // Queues a prepared buffer of header->dwBufferLength bytes behind those already written.
  virtual MmResult write(WaveOutHandle handle, WaveHeader* header) = 0;
  // Returns every queued buffer (done messages in queue order) and restarts the position at 0.
  virtual MmResult reset(WaveOutHandle handle) = 0;
  // Refused with WAVERR_STILLPLAYING while buffers are queued.
  virtual MmResult close(WaveOutHandle handle) = 0;
  // Bytes handed to the sound card since the device was opened or last reset.
  virtual MmResult getPositionBytes(WaveOutHandle handle, std::uint32_t* bytes) = 0;
  // The text for a result code; for the most recent failure it adds what the sound system said.
  virtual QString errorText(MmResult code) const = 0;
};

}  // namespace tessaly::platform
