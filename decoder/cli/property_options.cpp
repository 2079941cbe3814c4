#include "property_options.h"

namespace brindle::cli {

BrindleProperties PropertiesFrom(const ParsedArguments& args) {
  BrindleProperties properties;
  // The parser has checked every value against its option's range, so each fits 16 bits.
  auto take = [&](const OptionDefinition& option, int16_t& property) {
    property = static_cast<int16_t>(args.integer(option.name, property));
  };
  take(kRateOption, properties.pmsrkhz);
  take(kSlowerOption, properties.slower);
  take(kMaxBitLevelOption, properties.maxbitlevel);
  take(kMinHighOption, properties.minhigh);
  take(kMinLowOption, properties.minlow);
  return properties;
}

}  // namespace brindle::cli
