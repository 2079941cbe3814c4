// The control's saved state in stream form, as a host's form file keeps it: 26 bytes,
// little-endian: version (minor low, major high), width and height in HIMETRIC units, the
// stock-property mask (always 0), then pmsrkhz, minlow, minhigh, maxbitlevel, slower.
#pragma once

#include <cstdint>

#include "brindle_abi.h"
#include "brindle_properties.h"

namespace brindle::control {

inline constexpr uint32_t kSavedStateSize = 26;

struct ControlState {
  // 100 by 50 pixels at 96 dots per inch, until the host sizes the control.
  int32_t width = 2646;
  int32_t height = 1323;
  BrindleProperties properties;
};

void SaveControlState(const ControlState& state, uint8_t (&out)[kSavedStateSize]);

// Values missing at the end of `data` take their defaults. Data that persists stock properties
// was not written by this control: kInvalidData, and `state` is left as it was.
abi::Result LoadControlState(const uint8_t* data, uint32_t size, ControlState& state);

}  // namespace brindle::control
