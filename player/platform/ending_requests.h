// Whatever asks the program to end from outside (SIGTERM, SIGINT, SIGHUP, or the desktop session
// ending) becomes one call of `onEnd` on the GUI thread, from the event loop: the player then
// closes its window the ordinary way, which saves the settings and releases the sound device.
// Signals that arrive together make one call. One instance at a time; while it lives it owns
// those three signals. When it goes it gives them back as they were, or, once one of them has
// arrived, leaves them ignored, so the program ends the way the first one began.
#pragma once

#include <signal.h>

#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace tessaly::platform {

class EndingRequests {
 public:
  explicit EndingRequests(std::function<void()> onEnd);
  ~EndingRequests();
  EndingRequests(const EndingRequests&) = delete;
  EndingRequests& operator=(const EndingRequests&) = delete;

 private:
  void drainSignals();

  std::function<void()> onEnd_;
  int pipe_[2] = {-1, -1};
  bool signalled_ = false;
  struct sigaction previous_[3] = {};
  QObject context_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace tessaly::platform
