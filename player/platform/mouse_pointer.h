// The mouse pointer over the whole program: the hourglass while the player works.
#pragma once

namespace tessaly::platform {

enum class PointerShape { kNormal, kBusy };

class MousePointer {
 public:
  virtual ~MousePointer() = default;
  virtual void setShape(PointerShape shape) = 0;
  virtual PointerShape shape() const = 0;
};

}  // namespace tessaly::platform
