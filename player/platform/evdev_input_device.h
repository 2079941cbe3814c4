// An event node opened for reading without ever blocking: each refresh drains what the device
// has queued, so the key state is current whenever the player asks.
#pragma once

#include <string>

#include "input_nodes.h"

namespace tessaly::platform {

class EvdevInputDevice : public InputDevice {
 public:
  static OpenedInput open(const std::string& path);
  ~EvdevInputDevice() override;
  EvdevInputDevice(const EvdevInputDevice&) = delete;
  EvdevInputDevice& operator=(const EvdevInputDevice&) = delete;

  const libevdev* description() const override { return device_.get(); }
  bool refresh() override;

 private:
  EvdevInputDevice(int fd, LibevdevHandle device) : fd_(fd), device_(std::move(device)) {}
  int fd_;
  LibevdevHandle device_;
};

}  // namespace tessaly::platform
