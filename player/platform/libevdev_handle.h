// Owns a libevdev description and frees it.
#pragma once

#include <memory>

struct libevdev;

namespace tessaly::platform {

struct LibevdevFree {
  void operator()(libevdev* device) const;
};
using LibevdevHandle = std::unique_ptr<libevdev, LibevdevFree>;

}  // namespace tessaly::platform
