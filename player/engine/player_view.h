// What the engine writes to the window: the position display, the length, the buffer time and
// whether the speed is being adjusted automatically. The engine reads none of it back.
#pragma once

#include <string>

namespace tessaly {

class PlayerView {
 public:
  virtual ~PlayerView() = default;

  // The position as a percentage of the length (0..100) and the elapsed time.
  virtual void showPosition(int percent, const std::string& elapsed) = 0;
  // A file without data: the position shows nothing.
  virtual void showNoPosition() = 0;
  // The play has reached the end: the position at its end, the elapsed time the whole length.
  virtual void showEnd() = 0;
  virtual void showLength(const std::string& length) = 0;
  virtual void showBufferTime(const std::string& time) = 0;
  virtual void showSpeedAutoAdjusting(bool adjusting) = 0;
};

}  // namespace tessaly
