// Property values for fuzz targets: any 16-bit value, since a loaded state keeps even those the
// property rules would correct.
#pragma once

#include "brindle_properties.h"
#include "fuzz_input.h"

namespace brindle::fuzz {

inline BrindleProperties TakeProperties(FuzzInput& input) {
  BrindleProperties properties;
  properties.pmsrkhz = input.take<int16_t>();
  properties.minhigh = input.take<int16_t>();
  properties.minlow = input.take<int16_t>();
  properties.maxbitlevel = input.take<int16_t>();
  properties.slower = input.take<int16_t>();
  return properties;
}

}  // namespace brindle::fuzz
