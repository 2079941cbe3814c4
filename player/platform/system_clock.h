/*
 * A Clock that reads the real machine's clocks.
 */
#pragma once

#include "clock.h"

namespace tessaly::platform {

class SystemClock : public Clock {
 public:
  std::int64_t milliseconds() const override;
  double secondsSinceMidnight() const override;
};

}  // namespace tessaly::platform
