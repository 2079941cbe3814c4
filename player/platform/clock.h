// The time as the player measures it.
#pragma once

#include <cstdint>

namespace tessaly::platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds from an arbitrary start, never going back.
  virtual std::int64_t milliseconds() const = 0;
  // Seconds since local midnight, with fractions; starts again at 0 every midnight.
  virtual double secondsSinceMidnight() const = 0;
};

}  // namespace tessaly::platform
