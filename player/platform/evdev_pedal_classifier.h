// Which input devices are pedals, and how a pedal's buttons make its button word. Works on any
// libevdev description: an opened device, or one built from what sysfs says about a device.
#pragma once

#include <cstdint>
#include <vector>

struct libevdev;

namespace tessaly::platform {

// A device with buttons in the BTN_MISC, BTN_JOYSTICK or BTN_GAMEPAD blocks that is neither a
// keyboard, a mouse nor a pen or touch device.
bool isPedalDevice(const libevdev* device);

// The device's buttons in those blocks in code order: button i + 1 is bit i of the word.
std::vector<unsigned> pedalButtonCodes(const libevdev* device);

// Bit i set while codes[i] is down, as far as the description's key state says.
std::uint32_t pedalButtonWord(const libevdev* device, const std::vector<unsigned>& codes);

}  // namespace tessaly::platform
