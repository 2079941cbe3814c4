/*
 * Checks joystick requests and fills the records every backend returns. The check functions answer
 * JOYERR_PARMS for a bad id, a null record or a wrong size, so a fill runs only on a request that
 * passed its check. fillPosition writes only the fields that dwFlags asks for, and fillCaps
 * rebuilds the whole capability record from a pedal description.
 */
#include "joystick_records.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tessaly::platform {
namespace {

constexpr std::uint32_t kMaxButtons = 32;  // bits of a button word

// Copies as much of `text` as fits with its terminator, never cutting a UTF-8 sequence apart.
template <std::size_t N>
void copyName(char (&field)[N], const std::string& text) {
  std::size_t length = std::min(text.size(), N - 1);
  if (length < text.size()) {
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  }
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), length);
}

}  // namespace

MmResult checkPosExRequest(std::uint32_t id, const JoyInfoEx* info) {
  if (id >= kJoystickIds || !info || info->dwSize != kJoyInfoExSize) return JOYERR_PARMS;
  return JOYERR_NOERROR;
}

MmResult checkDevCapsRequest(std::uint32_t id, const JoyCaps* caps, std::uint32_t size) {
  if (id >= kJoystickIds || !caps || size < sizeof(JoyCaps)) return JOYERR_PARMS;
  return JOYERR_NOERROR;
}

void fillPosition(JoyInfoEx* info, std::uint32_t buttons) {
  if (info->dwFlags & JOY_RETURNBUTTONS) {
    info->dwButtons = buttons;
    info->dwButtonNumber = static_cast<std::uint32_t>(std::popcount(buttons));
  }
  if (info->dwFlags & (JOY_RETURNPOV | JOY_RETURNPOVCTS)) info->dwPOV = JOY_POVCENTERED;
}

void fillCaps(JoyCaps* caps, const PedalDescription& pedal) {
  *caps = JoyCaps{};
  caps->wMid = pedal.vendor;
  caps->wPid = pedal.product;
  copyName(caps->szPname, pedal.name);
  // Buttons beyond 32 have no bit in the word.
  caps->wNumButtons = std::min(pedal.buttonCount, kMaxButtons);
  caps->wMaxButtons = kMaxButtons;
}

}  // namespace tessaly::platform
