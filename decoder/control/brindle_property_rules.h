// The five properties behind their dispatch identifiers, and the change rules that correct a
// value written through the interface. Loaded values bypass the rules.
#pragma once

#include <cstdint>

#include "brindle_abi.h"
#include "brindle_properties.h"

namespace brindle::control {

// `id` is one of the five property identifiers.
int16_t& PropertyField(BrindleProperties& properties, abi::DispId id);

// The value a write of `value` to property `id` stores.
int16_t CorrectedPropertyValue(abi::DispId id, int16_t value);

}  // namespace brindle::control
