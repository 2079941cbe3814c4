// The options that set the decoder's properties, shared by the commands that take them.
#pragma once

#include <cstdint>

#include "brindle_properties.h"
#include "option_parser.h"

namespace brindle::cli {

// The only source rates accepted; with choices set, min and max are not used.
inline constexpr long kRateChoices[] = {6, 8};

inline constexpr OptionDefinition kRateOption = {.name = "--rate",
                                                 .kind = OptionKind::Integer,
                                                 .choices = kRateChoices,
                                                 .valueName = "6|8",
                                                 .help = "source rate in kHz (default 6)"};
// Like every option here, its range fits 16 bits, which PropertiesFrom relies on when it casts the
// value.
inline constexpr OptionDefinition kSlowerOption = {
    .name = "--slower",
    .kind = OptionKind::Integer,
    .min = 0,
    .max = 3,
    .valueName = "0-3",
    .help = "slow-down mode: extra samples per byte (default 0, none)"};
// By its help text, the default level 4 gives a predictor limit of 512 × 4 − 1 = 2047, and level
// 16 gives 8191.
inline constexpr OptionDefinition kMaxBitLevelOption = {
    .name = "--maxbitlevel",
    .kind = OptionKind::Integer,
    .min = 1,
    .max = 16,
    .valueName = "1-16",
    .help = "predictor limit 512 x level - 1 (default 4)"};
// The range is exactly that of int16_t, so the cast in PropertiesFrom keeps every accepted value
// unchanged.
inline constexpr OptionDefinition kMinHighOption = {
    .name = "--minhigh",
    .kind = OptionKind::Integer,
    .min = INT16_MIN,
    .max = INT16_MAX,
    .valueName = "N",
    .help = "cut bytes whose first predictor is 0..N-1 as silence (default 0, off)"};
// Same range as --minhigh. By the help text, N = -5 cuts bytes whose first predictor is -4 to -1.
inline constexpr OptionDefinition kMinLowOption = {
    .name = "--minlow",
    .kind = OptionKind::Integer,
    .min = INT16_MIN,
    .max = INT16_MAX,
    .valueName = "N",
    .help = "cut bytes whose first predictor is N+1..-1 as silence (default 0, off)"};

// The properties with the values given on the command line; the rest keep their defaults.
BrindleProperties PropertiesFrom(const ParsedArguments& args);

}  // namespace brindle::cli
