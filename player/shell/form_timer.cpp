/*
 * Wraps a QTimer so that Enabled, Interval and manual ticking together decide whether the clock
 * runs. Every timeout and every test call goes through tick(), which refuses to start a handler
 * while another is still running.
 */
#include "form_timer.h"

#include <QScopedValueRollback>
#include <string>
#include <utility>

#include "handler.h"

namespace tessaly::shell {

FormTimer::FormTimer(int intervalMs, QString tag, QObject* parent)
    : QObject(parent), tag_(std::move(tag)) {
  clock_.setInterval(intervalMs);
  connect(&clock_, &QTimer::timeout, this, [this] { tick(); });
}

void FormTimer::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  updateClock();
}

void FormTimer::setInterval(int intervalMs) {
  if (intervalMs < 0) {
    throw InvalidPropertyValue("timer interval " + std::to_string(intervalMs) + " is negative");
  }
  clock_.setInterval(intervalMs);
  // Stopping before updateClock restarts a running clock, so its count begins again from the new
  // interval.
  clock_.stop();
  updateClock();
}

void FormTimer::setManualTicking(bool manual) {
  manual_ = manual;
  updateClock();
}

bool FormTimer::tick() {
  if (!enabled_ || clock_.interval() <= 0 || ticking_) return false;
  // The rollback clears ticking_ again even when the handler throws.
  const QScopedValueRollback running(ticking_, true);
  runHandler(onTimer);
  return true;
}

void FormTimer::updateClock() {
  if (enabled_ && !manual_ && clock_.interval() > 0) {
    if (!clock_.isActive()) clock_.start();
  } else {
    clock_.stop();
  }
}

}  // namespace tessaly::shell
