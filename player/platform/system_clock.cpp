/*
 * Reads two clocks. steady_clock milliseconds have an unspecified zero, so only their differences
 * count; local time of day comes as fractional seconds.
 */
#include "system_clock.h"

#include <QTime>
#include <chrono>

namespace tessaly::platform {

std::int64_t SystemClock::milliseconds() const {
  using namespace std::chrono;
  return duration_cast<std::chrono::milliseconds>(steady_clock::now().time_since_epoch()).count();
}

double SystemClock::secondsSinceMidnight() const {
  return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

}  // namespace tessaly::platform
