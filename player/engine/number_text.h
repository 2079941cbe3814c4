// Numbers as the player reads them from text boxes and settings, and writes them back: the
// lenient reading (the longest leading number, 0 when there is none), the strict conversion of
// a text that must be wholly a number, rounding halves to even, and the shortest decimal text.
// None of them depends on the user's locale: a stored "7.5" is seven and a half everywhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

// Blanks, tabs and line feeds are ignored wherever they stand; then an optional sign, digits,
// one decimal point and an optional exponent are taken, or a &H / &O integer. Never fails: no
// number, or one too large for a double, reads as 0.
double LenientNumber(std::string_view text);

// Nearest integer, halves to the even neighbour.
double RoundHalfEven(double value);

// Rounded, when the result fits; nothing when it does not (the caller decides what that means).
std::optional<int16_t> RoundToInt16(double value);
std::optional<int32_t> RoundToInt32(double value);

// The lenient reading rounded to 16 bits, 0 when it does not fit.
int16_t LenientInt16(std::string_view text);

// The shortest decimal text that reads back as `value`: 120, 1.5, -3, 0.
std::string ShortestNumberText(double value);
// The same for a single-precision value, so 0.1f is written "0.1", not its double expansion.
std::string ShortestSingleText(float value);

// A text that is wholly one number (blanks around it allowed) as a single-precision value;
// nothing for anything else, including a number too large for single precision.
std::optional<float> StrictSingle(std::string_view text);

}  // namespace tessaly
