#pragma once

#include "mouse_pointer.h"

namespace tessaly::platform {

// Setting the same shape twice is one change: the busy pointer never stacks, so a single
// return to normal always restores the pointer.
class QtMousePointer : public MousePointer {
 public:
  void setShape(PointerShape shape) override;
  PointerShape shape() const override { return shape_; }

 private:
  PointerShape shape_ = PointerShape::kNormal;
};

}  // namespace tessaly::platform
