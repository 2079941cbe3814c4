/*
 * Maps each property identifier to its field in BrindleProperties, and corrects a value written
 * through the interface before it is stored.
 */
#include "brindle_property_rules.h"

#include <algorithm>

namespace brindle::control {

namespace dispid = abi::dispid;

int16_t& PropertyField(BrindleProperties& properties, abi::DispId id) {
  switch (id) {
    case dispid::kPmsrkhz:
      return properties.pmsrkhz;
    case dispid::kMinhigh:
      return properties.minhigh;
    case dispid::kMinlow:
      return properties.minlow;
    case dispid::kMaxbitlevel:
      return properties.maxbitlevel;
    // Any identifier other than the first four falls through to slower.
    default:
      return properties.slower;
  }
}

int16_t CorrectedPropertyValue(abi::DispId id, int16_t value) {
  switch (id) {
    case dispid::kPmsrkhz:
      // Only 6 and 8 are kept: a write of 7 or 0 stores 6.
      return value == 6 || value == 8 ? value : int16_t{6};
    case dispid::kMaxbitlevel:
      // A write of 20 stores 16 and a write of 0 stores 1; slower likewise turns -1 into 0.
      return std::clamp<int16_t>(value, 1, 16);
    case dispid::kSlower:
      return std::clamp<int16_t>(value, 0, 3);
    default:
      return value;  // the silence-cut thresholds take any value
  }
}

}  // namespace brindle::control
