/*
 * A queue of caller-owned headers linked through lpNext under one mutex. write appends at the
 * tail, render drains from the head across buffers on the device thread, and finishFront and
 * returnAll end buffers early. Every ended buffer goes through finishFrontLocked, which marks it
 * done and posts MM_WOM_DONE with its address.
 */
#include "wave_buffer_queue.h"

#include <algorithm>
#include <cstring>

#include "window_messages.h"

namespace tessaly::platform {

WaveBufferQueue::WaveBufferQueue(WaveOutHandle handle, QObject* window)
    : handle_(handle), window_(window) {}

MmResult WaveBufferQueue::prepare(WaveHeader* header) {
  if (!header) return MMSYSERR_INVALPARAM;
  std::lock_guard lock(mutex_);
  header->dwFlags |= WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MmResult WaveBufferQueue::unprepare(WaveHeader* header) {
  if (!header) return MMSYSERR_INVALPARAM;
  std::lock_guard lock(mutex_);
  // A queued header is still linked into the list, so unpreparing it is refused.
  if (header->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
  header->dwFlags &= ~WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MmResult WaveBufferQueue::write(WaveHeader* header) {
  if (!header) return MMSYSERR_INVALPARAM;
  std::lock_guard lock(mutex_);
  if (!(header->dwFlags & WHDR_PREPARED)) return WAVERR_UNPREPARED;
  if (header->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
  // A zero-length buffer needs no data; it is still queued and returned.
  if (!header->lpData && header->dwBufferLength > 0) return MMSYSERR_INVALPARAM;
  header->dwFlags = (header->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
  header->lpNext = nullptr;
  // reserved is the play offset, so a header written again starts from its first byte.
  header->reserved = 0;
  if (tail_) {
    tail_->lpNext = header;
  } else {
    head_ = header;
  }
  tail_ = header;
  return MMSYSERR_NOERROR;
}

std::size_t WaveBufferQueue::render(std::uint8_t* out, std::size_t length) {
  std::lock_guard lock(mutex_);
  std::size_t copied = 0;
  while (head_) {
    const std::size_t left = head_->dwBufferLength - head_->reserved;
    // With buffers of 100 and 300 bytes and a length of 256, render copies 100 bytes and returns
    // the first buffer. It then copies 156 bytes of the second, which stops with reserved at 156.
    const std::size_t take = std::min(left, length - copied);
    if (take > 0) std::memcpy(out + copied, head_->lpData + head_->reserved, take);
    copied += take;
    head_->reserved += take;
    playedBytes_ += take;
    // A zero-length buffer never breaks here; it is returned at once, even when the output is
    // already full.
    if (head_->reserved < head_->dwBufferLength) break;  // the output is full
    finishFrontLocked();
  }
  return copied;
}

bool WaveBufferQueue::finishFront() {
  std::lock_guard lock(mutex_);
  if (!head_) return false;
  // Adds the unplayed rest to the count, so the played position moves on as if the buffer had
  // played out.
  playedBytes_ += head_->dwBufferLength - head_->reserved;
  finishFrontLocked();
  return true;
}

void WaveBufferQueue::returnAll() {
  std::lock_guard lock(mutex_);
  while (head_) finishFrontLocked();
  playedBytes_ = 0;
}

void WaveBufferQueue::finishFrontLocked() {
  WaveHeader* done = head_;
  head_ = done->lpNext;
  if (!head_) tail_ = nullptr;
  done->lpNext = nullptr;
  done->reserved = 0;
  done->dwFlags = (done->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
  // Posted under the lock: a reset on the GUI thread cannot slip its messages in between.
  postWindowMessage(window_, MM_WOM_DONE, handle_, reinterpret_cast<std::intptr_t>(done));
}

bool WaveBufferQueue::empty() const {
  std::lock_guard lock(mutex_);
  return head_ == nullptr;
}

std::size_t WaveBufferQueue::size() const {
  std::lock_guard lock(mutex_);
  std::size_t count = 0;
  for (const WaveHeader* header = head_; header; header = header->lpNext) ++count;
  return count;
}

std::uint32_t WaveBufferQueue::playedBytes() const {
  std::lock_guard lock(mutex_);
  return static_cast<std::uint32_t>(playedBytes_);  // wraps like the 32-bit count it stands for
}

void WaveBufferQueue::setPlayedBytes(std::uint32_t bytes) {
  std::lock_guard lock(mutex_);
  playedBytes_ = bytes;
}

}  // namespace tessaly::platform
