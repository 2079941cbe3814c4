// A timer of the main window, held by its Enabled and Interval properties: it ticks every
// Interval milliseconds while it is enabled and Interval is above 0; setting Interval restarts the
// count. A tick that falls due while the previous tick's handler is still running (for example
// inside a modal box it shows) is skipped rather than run inside it.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

namespace tessaly::shell {

class FormTimer : public QObject {
  Q_OBJECT

 public:
  explicit FormTimer(int intervalMs, QString tag = {}, QObject* parent = nullptr);

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  int interval() const { return clock_.interval(); }
  // InvalidPropertyValue for a negative interval.
  void setInterval(int intervalMs);
  const QString& tag() const { return tag_; }

  // With manual ticking the clock never runs: only tick() runs the handler, so that a test
  // decides when ticks happen. Enabled and Interval keep their meaning.
  void setManualTicking(bool manual);
  bool manualTicking() const { return manual_; }

  // One tick as the clock gives it: runs the Timer handler when the timer is enabled with an
  // interval above 0 and no tick is already running. Returns whether the handler ran.
  bool tick();

  std::function<void()> onTimer;

 private:
  void updateClock();

  QTimer clock_;
  QString tag_;
  bool enabled_ = false;
  bool manual_ = false;
  bool ticking_ = false;
};

}  // namespace tessaly::shell
