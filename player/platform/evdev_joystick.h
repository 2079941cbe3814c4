// The joystick service on the kernel's event devices, so that pedals which are no joysticks
// to the kernel (a plain three-button pedal) work as well as those which are.
//
// Pedals come and go while the player runs. Rather than watching /dev/input, a query looks
// again when the last look is 500 ms old: that needs no watch that could be missing (there is
// no /dev/input until the first input device appears) or out of step, and it also sees a
// device become readable, which happens after the node appears, once udev has set its access
// rights. Listing a few dozen nodes twice a second while the player polls costs nothing; an
// unplugged pedal is noticed at once anyway, by its open descriptor.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "clock.h"
#include "input_nodes.h"
#include "joystick.h"
#include "pedal_slots.h"

namespace tessaly::platform {

class EvdevJoystick : public Joystick {
 public:
  static constexpr std::int64_t kRescanMilliseconds = 500;

  // The system's devices. Looks at nothing until the first query.
  EvdevJoystick();
  // `clock` must outlive the service.
  EvdevJoystick(std::unique_ptr<InputNodeSource> nodes, const Clock& clock);
  ~EvdevJoystick() override;

  MmResult getPosEx(std::uint32_t id, JoyInfoEx* info) override;
  MmResult getDevCaps(std::uint32_t id, JoyCaps* caps, std::uint32_t size) override;
  std::vector<InaccessibleDevice> inaccessibleDevices() override;

 private:
  struct Pedal {
    std::unique_ptr<InputDevice> device;
    std::vector<unsigned> codes;  // its buttons in bit order
    std::string path;
  };
  // A node that holds no pedal of ours, remembered so it is not opened on every look.
  struct OtherNode {
    std::uint64_t serial = 0;
    bool inaccessible = false;
    bool looksLikePedal = false;  // as far as sysfs tells, for an inaccessible one
    std::string name;
  };

  void rescanIfDue();
  void rescan();
  void noticeUnplugged();
  // A pedal that reads or a result code; unplugs the pedal when it has gone.
  MmResult readPedal(std::uint32_t id);
  void examine(const InputNode& node, std::vector<PedalArrival>& arrivals,
               std::vector<Pedal>& arrived);
  static OtherNode notAPedal(const InputNode& node);
  OtherNode inaccessibleNode(const InputNode& node);

  std::unique_ptr<Clock> ownClock_;
  const Clock* clock_;
  std::unique_ptr<InputNodeSource> nodes_;
  std::optional<std::int64_t> lastScan_;
  bool haveInput_ = false;
  PedalSlots slots_;
  std::array<Pedal, kJoystickIds> pedals_;
  std::map<std::string, OtherNode> otherNodes_;  // by path
};

}  // namespace tessaly::platform
