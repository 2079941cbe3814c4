// Pedal devices set up by the test: per id a name, a button count and the buttons held down;
// a device can be unplugged (JOYERR_UNPLUGGED) or absent (JOYERR_PARMS), and the whole joystick
// support can be missing (MMSYSERR_NODRIVER).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "joystick.h"
#include "joystick_records.h"

namespace tessaly::platform {

// What a scripted device says about itself unless the test says otherwise.
inline const PedalDescription kScriptedPedal{"Scripted Footpedal", 0x05f3, 0x00ff, 3};

class ScriptedJoystick : public Joystick {
 public:
  struct Device {
    PedalDescription description = kScriptedPedal;
    std::uint32_t buttons = 0;  // the button word
    bool unplugged = false;
  };

  // Puts a device at `id`, plugged in with no button down.
  Device& plug(std::uint32_t id, PedalDescription description = kScriptedPedal);
  void unplug(std::uint32_t id) { device(id).unplugged = true; }
  void remove(std::uint32_t id) { devices_.at(id).reset(); }
  void setButtons(std::uint32_t id, std::uint32_t buttons) { device(id).buttons = buttons; }
  void setNoDriver(bool noDriver) { noDriver_ = noDriver; }
  void addInaccessible(InaccessibleDevice device) { inaccessible_.push_back(std::move(device)); }
  Device& device(std::uint32_t id) { return devices_.at(id).value(); }
  // getPosEx calls so far, whatever they answered.
  int positionReads() const { return positionReads_; }

  MmResult getPosEx(std::uint32_t id, JoyInfoEx* info) override;
  MmResult getDevCaps(std::uint32_t id, JoyCaps* caps, std::uint32_t size) override;
  std::vector<InaccessibleDevice> inaccessibleDevices() override { return inaccessible_; }

 private:
  MmResult state(std::uint32_t id) const;

  std::array<std::optional<Device>, kJoystickIds> devices_;
  std::vector<InaccessibleDevice> inaccessible_;
  bool noDriver_ = false;
  int positionReads_ = 0;
};

}  // namespace tessaly::platform
