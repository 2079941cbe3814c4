/*
 * Wraps QueuedWaveOut so that a test decides when devices open and when calls fail. Each public
 * device call either returns a scripted failure or defers to the base class, and then appends a
 * Call through record(). The base open calls startDevice, which applies the refusals and otherwise
 * adds the handle to open_; stopDevice removes it. Helpers that take handle 0 use latest(), the
 * last handle in open_, through queueOf.
 */
#include "scripted_wave_out.h"

#include <algorithm>

namespace tessaly::platform {

// Refusals are keyed by rate, so refusing the same rate again replaces its code.
void ScriptedWaveOut::refuseRate(std::uint32_t rate, MmResult code) {
  refusedRates_[rate] = code;
}

void ScriptedWaveOut::refuseEveryOpen(MmResult code) {
  refuseEveryOpen_ = code;
}

void ScriptedWaveOut::acceptOpens() {
  refusedRates_.clear();
  refuseEveryOpen_ = MMSYSERR_NOERROR;
}

// Scripting MMSYSERR_NOERROR as the code turns prepare failures off.
void ScriptedWaveOut::failPrepare(MmResult code, int successesFirst) {
  prepareFailure_ = code;
  prepareSuccessesLeft_ = successesFirst;
}

void ScriptedWaveOut::failPosition(MmResult code) {
  positionFailure_ = code;
}

void ScriptedWaveOut::failClose(MmResult code, int times) {
  closeFailure_ = code;
  closeFailuresLeft_ = times;
}

void ScriptedWaveOut::setPosition(std::uint32_t bytes, WaveOutHandle handle) {
  if (WaveBufferQueue* queue = queueOf(handle)) queue->setPlayedBytes(bytes);
}

bool ScriptedWaveOut::returnNext(WaveOutHandle handle) {
  WaveBufferQueue* queue = queueOf(handle);
  // The result is false both when no queue exists for the handle and when finishFront finds
  // nothing to return.
  return queue && queue->finishFront();
}

int ScriptedWaveOut::returnAll(WaveOutHandle handle) {
  int returned = 0;
  while (returnNext(handle)) ++returned;
  return returned;
}

std::size_t ScriptedWaveOut::count(Kind kind) const {
  return static_cast<std::size_t>(std::count_if(
      calls_.begin(), calls_.end(), [kind](const Call& call) { return call.kind == kind; }));
}

std::size_t ScriptedWaveOut::queued(WaveOutHandle handle) const {
  const WaveBufferQueue* queue = queueOf(handle);
  return queue ? queue->size() : 0;
}

bool ScriptedWaveOut::isOpen(WaveOutHandle handle) const {
  return std::find(open_.begin(), open_.end(), handle) != open_.end();
}

MmResult ScriptedWaveOut::open(WaveOutHandle* handle, const WaveFormatEx* format, QObject* window) {
  const MmResult result = QueuedWaveOut::open(handle, format, window);
  // The handle is recorded only on success, since it may not have been set otherwise; the rate is
  // 0 for a null format.
  return record(Kind::kOpen, result == MMSYSERR_NOERROR ? *handle : 0, nullptr, result,
                format ? format->nSamplesPerSec : 0);
}

MmResult ScriptedWaveOut::prepareHeader(WaveOutHandle handle, WaveHeader* header) {
  MmResult result;
  // Short-circuiting keeps the counter untouched when no failure is scripted or the handle is
  // unknown; unknown handles go to the base class for its own error. The post-decrement lets
  // successesFirst = 2 pass twice (2, then 1), and the third call sees 0 and fails.
  if (prepareFailure_ != MMSYSERR_NOERROR && find(handle) && prepareSuccessesLeft_-- <= 0) {
    result = prepareFailure_;
  } else {
    result = QueuedWaveOut::prepareHeader(handle, header);
  }
  return record(Kind::kPrepare, handle, header, result);
}

MmResult ScriptedWaveOut::unprepareHeader(WaveOutHandle handle, WaveHeader* header) {
  return record(Kind::kUnprepare, handle, header, QueuedWaveOut::unprepareHeader(handle, header));
}

MmResult ScriptedWaveOut::write(WaveOutHandle handle, WaveHeader* header) {
  const MmResult result = QueuedWaveOut::write(handle, header);
  // onWrite sees only buffers the base class accepted.
  if (result == MMSYSERR_NOERROR && onWrite) onWrite(*header);
  return record(Kind::kWrite, handle, header, result);
}

MmResult ScriptedWaveOut::reset(WaveOutHandle handle) {
  return record(Kind::kReset, handle, nullptr, QueuedWaveOut::reset(handle));
}

MmResult ScriptedWaveOut::close(WaveOutHandle handle) {
  // Scripted close failures are used up only by known handles. The base close is skipped, so the
  // device stays open.
  if (closeFailuresLeft_ > 0 && find(handle)) {
    --closeFailuresLeft_;
    return record(Kind::kClose, handle, nullptr, fail(closeFailure_));
  }
  return record(Kind::kClose, handle, nullptr, QueuedWaveOut::close(handle));
}

MmResult ScriptedWaveOut::getPositionBytes(WaveOutHandle handle, std::uint32_t* bytes) {
  // A scripted position failure applies to every handle, known or not.
  const MmResult result = positionFailure_ != MMSYSERR_NOERROR
                              ? positionFailure_
                              : QueuedWaveOut::getPositionBytes(handle, bytes);
  return record(Kind::kGetPosition, handle, nullptr, result);
}

MmResult ScriptedWaveOut::startDevice(WaveOutHandle handle, const WaveFormatEx& format,
                                      WaveBufferQueue&) {
  // Refusing every open takes precedence over per-rate refusals.
  if (refuseEveryOpen_ != MMSYSERR_NOERROR) return fail(refuseEveryOpen_);
  if (const auto refused = refusedRates_.find(format.nSamplesPerSec);
      refused != refusedRates_.end()) {
    return fail(refused->second);
  }
  // open_ keeps opening order, which latest() relies on.
  open_.push_back(handle);
  return MMSYSERR_NOERROR;
}

void ScriptedWaveOut::stopDevice(WaveOutHandle handle) {
  // std::erase removes every copy of the handle.
  std::erase(open_, handle);
}

MmResult ScriptedWaveOut::record(Kind kind, WaveOutHandle handle, const WaveHeader* header,
                                 MmResult result, std::uint32_t rate) {
  calls_.push_back({kind, handle, header, rate, result});
  return result;
}

WaveBufferQueue* ScriptedWaveOut::queueOf(WaveOutHandle handle) const {
  // Handle 0 means the device opened last that is still open.
  return find(handle ? handle : latest());
}

}  // namespace tessaly::platform
