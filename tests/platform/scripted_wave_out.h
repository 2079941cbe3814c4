// A wave-output device driven by the test: buffers come back only when the test says so, the
// position is what the test sets (or the bytes of the buffers returned so far), and opens and
// prepares fail on demand. Every call is recorded.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <vector>

#include "queued_wave_out.h"

namespace tessaly::platform {

class ScriptedWaveOut : public QueuedWaveOut {
 public:
  enum class Kind { kOpen, kPrepare, kUnprepare, kWrite, kReset, kClose, kGetPosition };
  struct Call {
    Kind kind;
    WaveOutHandle handle;
    const WaveHeader* header;  // header calls
    std::uint32_t rate;        // open
    MmResult result;
  };

  // Scripting. A handle of 0 means the device opened last that is still open.
  void refuseRate(std::uint32_t rate, MmResult code = WAVERR_BADFORMAT);
  void refuseEveryOpen(MmResult code = MMSYSERR_ALLOCATED);
  void acceptOpens();
  // Prepares succeed `successesFirst` more times, then fail with `code`.
  void failPrepare(MmResult code, int successesFirst = 0);
  void failPosition(MmResult code);  // MMSYSERR_NOERROR reads the position again
  // The next `times` closes fail with `code` and leave the device open.
  void failClose(MmResult code, int times = 1);
  void setPosition(std::uint32_t bytes, WaveOutHandle handle = 0);
  // Ends the oldest queued buffer as played; false when nothing is queued.
  bool returnNext(WaveOutHandle handle = 0);
  // Ends every queued buffer as played; returns how many.
  int returnAll(WaveOutHandle handle = 0);

  // Called with every buffer the device accepts, at the moment it is written.
  std::function<void(const WaveHeader&)> onWrite;

  // Observation.
  const std::vector<Call>& calls() const { return calls_; }
  std::size_t count(Kind kind) const;
  std::size_t queued(WaveOutHandle handle = 0) const;
  bool isOpen(WaveOutHandle handle) const;
  WaveOutHandle latest() const { return open_.empty() ? 0 : open_.back(); }

  MmResult open(WaveOutHandle* handle, const WaveFormatEx* format, QObject* window) override;
  MmResult prepareHeader(WaveOutHandle handle, WaveHeader* header) override;
  MmResult unprepareHeader(WaveOutHandle handle, WaveHeader* header) override;
  MmResult write(WaveOutHandle handle, WaveHeader* header) override;
  MmResult reset(WaveOutHandle handle) override;
  MmResult close(WaveOutHandle handle) override;
  MmResult getPositionBytes(WaveOutHandle handle, std::uint32_t* bytes) override;

 protected:
  MmResult startDevice(WaveOutHandle handle, const WaveFormatEx& format,
                       WaveBufferQueue& queue) override;
  void stopDevice(WaveOutHandle handle) override;

 private:
  MmResult record(Kind kind, WaveOutHandle handle, const WaveHeader* header, MmResult result,
                  std::uint32_t rate = 0);
  WaveBufferQueue* queueOf(WaveOutHandle handle) const;

  std::map<std::uint32_t, MmResult> refusedRates_;
  MmResult refuseEveryOpen_ = MMSYSERR_NOERROR;
  MmResult prepareFailure_ = MMSYSERR_NOERROR;
  int prepareSuccessesLeft_ = 0;
  MmResult positionFailure_ = MMSYSERR_NOERROR;
  MmResult closeFailure_ = MMSYSERR_NOERROR;
  int closeFailuresLeft_ = 0;
  std::vector<WaveOutHandle> open_;
  std::vector<Call> calls_;
};

}  // namespace tessaly::platform
