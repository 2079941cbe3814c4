// Event nodes held in memory for the joystick service: the test adds, removes and unplugs
// devices, presses their buttons, and decides which ones this user may open.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "evdev_test_devices.h"
#include "input_nodes.h"

namespace tessaly::platform::test_devices {

class FakeInputNodes : public InputNodeSource {
 public:
  struct Node {
    TestDevice model;
    std::uint64_t serial = 0;
    int openError = 0;
    int opens = 0;
    // Shared with the devices opened on the node: key state, and whether it was unplugged.
    std::shared_ptr<libevdev> state;
    std::shared_ptr<bool> gone = std::make_shared<bool>(false);
  };

  // A node for `model`, new to the system even if a node of that name existed before.
  Node& add(const std::string& path, TestDevice model) {
    std::shared_ptr<libevdev> state(buildDevice(model).release(), LibevdevFree{});
    nodes_.erase(path);
    return nodes_.emplace(path, Node{std::move(model), ++serials_, 0, 0, std::move(state)})
        .first->second;
  }
  // The device goes: its opened descriptors fail, then its node disappears.
  void unplug(const std::string& path) {
    *node(path).gone = true;
    nodes_.erase(path);
  }
  void press(const std::string& path, unsigned code, bool down = true) {
    libevdev_set_event_value(nodes_.at(path).state.get(), EV_KEY, code, down ? 1 : 0);
  }
  Node& node(const std::string& path) { return nodes_.at(path); }
  void removeFolder() { folder_ = false; }

  std::optional<std::vector<InputNode>> list() override {
    if (!folder_) return std::nullopt;
    std::vector<InputNode> listed;
    for (const auto& [path, node] : nodes_) listed.push_back({path, node.serial});
    return listed;
  }

  OpenedInput open(const std::string& path) override {
    Node& node = nodes_.at(path);
    ++node.opens;
    if (node.openError) return {nullptr, node.openError};
    return {std::make_unique<Opened>(node.state, node.gone), 0};
  }

  LibevdevHandle describe(const std::string& path) override {
    return buildDevice(nodes_.at(path).model);
  }

 private:
  class Opened : public InputDevice {
   public:
    Opened(std::shared_ptr<libevdev> state, std::shared_ptr<bool> gone)
        : state_(std::move(state)), gone_(std::move(gone)) {}
    const libevdev* description() const override { return state_.get(); }
    bool refresh() override { return !*gone_; }

   private:
    std::shared_ptr<libevdev> state_;
    std::shared_ptr<bool> gone_;
  };

  std::map<std::string, Node> nodes_;
  std::uint64_t serials_ = 0;
  bool folder_ = true;
};

}  // namespace tessaly::platform::test_devices
