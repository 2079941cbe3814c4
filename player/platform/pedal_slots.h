// Which pedal holds which joystick id. A pedal keeps its id while it stays plugged in, and gets
// it back when it returns, so the pedal assignments the user made stay right across a replug.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "joystick.h"

namespace tessaly::platform {

// What makes a pedal the same pedal when it is plugged in again.
struct PedalIdentity {
  std::string name;
  std::string uniq;  // serial number, where the device has one
  int bus = 0;
  int vendor = 0;
  int product = 0;
  bool operator==(const PedalIdentity&) const = default;
};

// A pedal found by a scan, not yet given an id.
struct PedalArrival {
  PedalIdentity identity;
  std::string phys;  // where it is plugged in, e.g. "usb-0000:00:14.0-2/input0"
  std::string path;  // its event node
};

class PedalSlots {
 public:
  enum class State { kEmpty, kPresent, kUnplugged };

  // Gives each arrival an id, in the order of the list; nullopt when all ids hold pedals that
  // are present. A pedal that comes back takes the id it had; the others go in the order of
  // where they are plugged in (then of their event node) to the lowest id that holds no
  // present pedal, so a pedal plugged in instead of another takes over its id.
  std::vector<std::optional<std::uint32_t>> place(const std::vector<PedalArrival>& arrivals);
  void unplug(std::uint32_t id);
  State state(std::uint32_t id) const { return slots_[id].state; }

 private:
  struct Slot {
    State state = State::kEmpty;
    PedalIdentity identity;
    std::string phys;
  };
  std::optional<std::uint32_t> returningSlot(const PedalArrival& arrival) const;
  std::optional<std::uint32_t> lowestFreeSlot() const;
  std::array<Slot, kJoystickIds> slots_;
};

}  // namespace tessaly::platform
