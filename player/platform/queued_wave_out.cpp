/*
 * Maps handles to buffer queues and serves the wave-out calls from that map, so a backend only
 * starts and stops each device's consumer. open picks a fresh handle, starts the device and only
 * then records it; the header calls forward to the handle's queue; close refuses while buffers
 * remain. Failures kept by fail add their detail to errorText.
 */
#include "queued_wave_out.h"

namespace tessaly::platform {

bool isPlayableFormat(const WaveFormatEx& format) {
  // For example, 22050 Hz needs nBlockAlign 2 and nAvgBytesPerSec 44100.
  return format.wFormatTag == WAVE_FORMAT_PCM && format.nChannels == 1 &&
         format.wBitsPerSample == 16 && format.nBlockAlign == 2 &&
         format.nSamplesPerSec >= kMinSampleRate && format.nSamplesPerSec <= kMaxSampleRate &&
         format.nAvgBytesPerSec == format.nSamplesPerSec * format.nBlockAlign;
}

MmResult QueuedWaveOut::open(WaveOutHandle* handle, const WaveFormatEx* format, QObject* window) {
  if (!handle || !format || !window) return fail(MMSYSERR_INVALPARAM);
  if (!isPlayableFormat(*format)) return fail(WAVERR_BADFORMAT);
  // For example, with lastHandle_ at 2 and handle 3 still open, the loop tries 3 and settles on 4.
  do {
    ++lastHandle_;  // never 0, and never one still open after the count wraps
  } while (lastHandle_ == 0 || devices_.contains(lastHandle_));
  const WaveOutHandle opened = lastHandle_;
  auto queue = std::make_unique<WaveBufferQueue>(opened, window);
  // When the backend fails to start, the queue is destroyed here and no handle is recorded or
  // returned, though lastHandle_ has already moved on.
  if (const MmResult result = startDevice(opened, *format, *queue); result != MMSYSERR_NOERROR) {
    return result;
  }
  devices_.emplace(opened, std::move(queue));
  *handle = opened;
  return MMSYSERR_NOERROR;
}

MmResult QueuedWaveOut::prepareHeader(WaveOutHandle handle, WaveHeader* header) {
  WaveBufferQueue* queue = find(handle);
  return queue ? queue->prepare(header) : MMSYSERR_INVALHANDLE;
}

MmResult QueuedWaveOut::unprepareHeader(WaveOutHandle handle, WaveHeader* header) {
  WaveBufferQueue* queue = find(handle);
  return queue ? queue->unprepare(header) : MMSYSERR_INVALHANDLE;
}

MmResult QueuedWaveOut::write(WaveOutHandle handle, WaveHeader* header) {
  WaveBufferQueue* queue = find(handle);
  return queue ? queue->write(header) : MMSYSERR_INVALHANDLE;
}

MmResult QueuedWaveOut::reset(WaveOutHandle handle) {
  WaveBufferQueue* queue = find(handle);
  if (!queue) return MMSYSERR_INVALHANDLE;
  queue->returnAll();
  return MMSYSERR_NOERROR;
}

MmResult QueuedWaveOut::close(WaveOutHandle handle) {
  WaveBufferQueue* queue = find(handle);
  if (!queue) return MMSYSERR_INVALHANDLE;
  // A device that still has queued buffers stays open and stays in the map.
  if (!queue->empty()) return WAVERR_STILLPLAYING;
  // The device is stopped before its queue is freed, so nothing touches the queue after the erase.
  stopDevice(handle);
  devices_.erase(handle);
  return MMSYSERR_NOERROR;
}

MmResult QueuedWaveOut::getPositionBytes(WaveOutHandle handle, std::uint32_t* bytes) {
  WaveBufferQueue* queue = find(handle);
  if (!queue) return MMSYSERR_INVALHANDLE;
  if (!bytes) return MMSYSERR_INVALPARAM;
  *bytes = queue->playedBytes();
  return MMSYSERR_NOERROR;
}

QString QueuedWaveOut::errorText(MmResult code) const {
  QString text = mmResultText(code);
  // The detail is added only while this code is the most recent failure recorded by fail.
  if (code == lastFailure_ && !lastFailureDetail_.isEmpty()) {
    text += QStringLiteral(" (%1)").arg(lastFailureDetail_);
  }
  return text;
}

MmResult QueuedWaveOut::fail(MmResult code, const QString& detail) {
  lastFailure_ = code;
  lastFailureDetail_ = detail;
  return code;
}

WaveBufferQueue* QueuedWaveOut::find(WaveOutHandle handle) const {
  const auto found = devices_.find(handle);
  return found == devices_.end() ? nullptr : found->second.get();
}

void QueuedWaveOut::abandonAll() {
  for (const auto& entry : devices_) stopDevice(entry.first);
  devices_.clear();
}

}  // namespace tessaly::platform
