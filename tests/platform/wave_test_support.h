// Helpers for the wave-output tests: a window that collects buffer-done messages, bounded
// waiting for them, and environment settings that last one test.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "wave_types.h"
#include "window_messages.h"

namespace tessaly::platform {

// One channel of 16-bit samples, so each frame is 2 bytes and the byte rate is twice the sample
// rate: 8000 gives 16000. The last field is 0, so no extra format bytes follow.
inline WaveFormatEx monoPcm16(std::uint32_t rate) {
  return {WAVE_FORMAT_PCM, 1, rate, rate * 2, 2, 16, 0};
}

// Runs pending events until `done` holds or `timeoutMs` passes; true when it held.
inline bool runEventsUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
  QElapsedTimer timer;
  timer.start();
  // The condition is checked before the clock, so a condition that already holds returns true even
  // with a timeout of 0.
  while (!done()) {
    if (timer.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The short sleep stops the loop from spinning at full speed while it waits for another thread
    // to post.
    QThread::msleep(2);
  }
  return true;
}

class DoneWindow {
 public:
  DoneWindow() {
    // The hook captures this, so the DoneWindow must stay where it was built while messages can
    // arrive. Only MM_WOM_DONE is kept; every other message is ignored.
    hookWindowProc(&window_, [this](const WindowMessage& message) {
      if (message.msg == MM_WOM_DONE) done_.push_back(message);
    });
  }
  QWidget* window() { return &window_; }
  const std::vector<WindowMessage>& done() const { return done_; }
  std::vector<const WaveHeader*> headers() const {
    std::vector<const WaveHeader*> headers;
    for (const WindowMessage& message : done_) {
      // For a done message the lParam carries the header's address; the pointer is valid only
      // while whoever owns the header keeps it.
      headers.push_back(reinterpret_cast<const WaveHeader*>(message.lParam));
    }
    return headers;
  }
  // count is compared with all messages collected since construction, not with new ones since the
  // last call.
  bool waitForDone(std::size_t count, int timeoutMs = 5000) {
    return runEventsUntil([&] { return done_.size() >= count; }, timeoutMs);
  }

 private:
  QWidget window_;
  std::vector<WindowMessage> done_;
};

class ScopedEnv {
 public:
  // The previous value is copied before setenv, because the pointer getenv returns may not survive
  // a change to the variable.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  // Restores the earlier value, or removes the variable if there was none before.
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name string must outlive this object, which a string literal
  // does.
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace tessaly::platform
