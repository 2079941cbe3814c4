// The system's input devices: event nodes in /dev/input, their descriptions in sysfs.
#pragma once

#include <string>

#include "input_nodes.h"

namespace tessaly::platform {

class DevInputNodes : public InputNodeSource {
 public:
  explicit DevInputNodes(std::string nodeDir = "/dev/input",
                         std::string sysfsDir = "/sys/class/input")
      : nodeDir_(std::move(nodeDir)), sysfsDir_(std::move(sysfsDir)) {}

  // Character devices named eventN.
  std::optional<std::vector<InputNode>> list() override;
  OpenedInput open(const std::string& path) override;
  LibevdevHandle describe(const std::string& path) override;

 private:
  std::string nodeDir_;
  std::string sysfsDir_;
};

}  // namespace tessaly::platform
