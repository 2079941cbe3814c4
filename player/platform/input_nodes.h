// What the joystick service needs from the system's input devices: the event nodes there are,
// each one opened, and what the system says about a node this user may not open.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "libevdev_handle.h"

namespace tessaly::platform {

// An opened event node.
class InputDevice {
 public:
  virtual ~InputDevice() = default;
  // Name, ids, capabilities, and the key state as of the last refresh.
  virtual const libevdev* description() const = 0;
  // Takes in what the device has sent since; false once the device is gone.
  virtual bool refresh() = 0;
};

struct InputNode {
  std::string path;
  std::uint64_t serial = 0;  // changes when the node is made anew for another device
};

struct OpenedInput {
  std::unique_ptr<InputDevice> device;  // null on failure
  int error = 0;                        // errno of the failure
};

class InputNodeSource {
 public:
  virtual ~InputNodeSource() = default;
  // The event nodes there are now; nullopt when the system offers no input devices at all.
  virtual std::optional<std::vector<InputNode>> list() = 0;
  virtual OpenedInput open(const std::string& path) = 0;
  // Name, ids and capabilities of a node without opening it; null when nothing is known.
  virtual LibevdevHandle describe(const std::string& path) = 0;
};

}  // namespace tessaly::platform
