// The checks and fills every joystick backend shares, so that a fake answers a malformed
// request exactly as the real service does.
#pragma once

#include <cstdint>
#include <string>

#include "joystick.h"

namespace tessaly::platform {

// What a backend knows about one device for its capabilities record.
struct PedalDescription {
  std::string name;
  std::uint16_t vendor = 0;
  std::uint16_t product = 0;
  std::uint32_t buttonCount = 0;
};

// JOYERR_PARMS for an id out of range, a missing record or a record of the wrong size.
MmResult checkPosExRequest(std::uint32_t id, const JoyInfoEx* info);
MmResult checkDevCapsRequest(std::uint32_t id, const JoyCaps* caps, std::uint32_t size);

// Fills what info->dwFlags asks for from a button word.
void fillPosition(JoyInfoEx* info, std::uint32_t buttons);
void fillCaps(JoyCaps* caps, const PedalDescription& pedal);

}  // namespace tessaly::platform
