// The buffers one open wave-output device holds, in write order. The GUI thread writes and
// resets; the device thread (or a test) takes audio out. Every change of a header's flags and
// every buffer-done message happens under the queue's own lock, so the messages reach the
// window in the order the buffers were played, whoever ends them.
#pragma once

#include <QObject>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "mm_result.h"
#include "wave_types.h"

namespace tessaly::platform {

class WaveBufferQueue {
 public:
  WaveBufferQueue(WaveOutHandle handle, QObject* window);
  WaveBufferQueue(const WaveBufferQueue&) = delete;
  WaveBufferQueue& operator=(const WaveBufferQueue&) = delete;

  MmResult prepare(WaveHeader* header);
  MmResult unprepare(WaveHeader* header);
  MmResult write(WaveHeader* header);

  // Copies up to `length` bytes of queued audio to `out` and returns how many it copied; each
  // buffer it empties is returned to the window. Runs on the device thread.
  std::size_t render(std::uint8_t* out, std::size_t length);
  // Returns the front buffer as if played to its end; false when nothing is queued.
  bool finishFront();
  // Returns every queued buffer in order and restarts the played-bytes count at 0.
  void returnAll();

  bool empty() const;
  std::size_t size() const;
  std::uint32_t playedBytes() const;
  void setPlayedBytes(std::uint32_t bytes);

 private:
  void finishFrontLocked();

  const WaveOutHandle handle_;
  QObject* const window_;
  mutable std::mutex mutex_;
  // Linked through the headers' own lpNext; `reserved` holds how much of a buffer is played,
  // so the device thread never allocates.
  WaveHeader* head_ = nullptr;
  WaveHeader* tail_ = nullptr;
  std::uint64_t playedBytes_ = 0;
};

}  // namespace tessaly::platform
