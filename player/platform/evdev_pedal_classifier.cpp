#include "evdev_pedal_classifier.h"

#include <libevdev/libevdev.h>

#include <array>

namespace tessaly::platform {
namespace {

constexpr unsigned kButtonBlockSize = 16;
constexpr std::array<unsigned, 3> kPedalButtonBlocks = {BTN_MISC, BTN_JOYSTICK, BTN_GAMEPAD};

constexpr std::array<unsigned, 26> kLetterKeys = {
    KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J, KEY_K, KEY_L, KEY_M,
    KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R, KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z};

// Game controllers bring a few keys of their own (Enter, Back, arrows); a device with this
// many keys below the button blocks is a keyboard or remote control, not a pedal.
constexpr int kKeyboardKeyCount = 16;

bool hasKey(const libevdev* device, unsigned code) {
  return libevdev_has_event_code(device, EV_KEY, code) == 1;
}

bool isKeyboard(const libevdev* device) {
  int keys = 0;
  for (unsigned code = KEY_ESC; code < BTN_MISC; ++code) keys += hasKey(device, code) ? 1 : 0;
  if (keys >= kKeyboardKeyCount) return true;
  for (unsigned letter : kLetterKeys) {
    if (hasKey(device, letter)) return true;
  }
  return false;
}

bool isMouse(const libevdev* device) {
  return libevdev_has_event_code(device, EV_REL, REL_X) == 1 &&
         libevdev_has_event_code(device, EV_REL, REL_Y) == 1 && hasKey(device, BTN_LEFT);
}

// Tablet pads put their express keys on BTN_0 upwards; pens and touch screens are no pedals.
bool isPenOrTouch(const libevdev* device) {
  return hasKey(device, BTN_TOOL_PEN) || hasKey(device, BTN_STYLUS) || hasKey(device, BTN_TOUCH);
}

}  // namespace

std::vector<unsigned> pedalButtonCodes(const libevdev* device) {
  std::vector<unsigned> codes;
  for (unsigned block : kPedalButtonBlocks) {
    for (unsigned code = block; code < block + kButtonBlockSize; ++code) {
      if (hasKey(device, code)) codes.push_back(code);
    }
  }
  return codes;
}

bool isPedalDevice(const libevdev* device) {
  return !pedalButtonCodes(device).empty() && !isKeyboard(device) && !isMouse(device) &&
         !isPenOrTouch(device);
}

std::uint32_t pedalButtonWord(const libevdev* device, const std::vector<unsigned>& codes) {
  std::uint32_t word = 0;
  for (std::size_t bit = 0; bit < codes.size() && bit < 32; ++bit) {
    if (libevdev_get_event_value(device, EV_KEY, codes[bit]) != 0) word |= 1u << bit;
  }
  return word;
}

}  // namespace tessaly::platform
