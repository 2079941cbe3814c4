#include "number_text.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tessaly {
namespace {

bool IsIgnoredBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string WithoutBlanks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (!IsIgnoredBlank(c)) out += c;
  return out;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsIgnoredBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsIgnoredBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The number at the start of a text: how many characters it takes (0 when there is none) and
// its value, which is not finite when it is too large for a double.
struct LeadingNumber {
  size_t length = 0;
  double value = 0;
};

// &H1F, &O17: an integer in base 16 or 8, as far as its digits go.
LeadingNumber PrefixedInteger(std::string_view s, int base) {
  LeadingNumber number;
  for (char c : s.substr(2)) {
    int digit = -1;
    if (IsDigit(c)) digit = c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0 || digit >= base) break;
    number.value = number.value * base + digit;
    ++number.length;
  }
  if (number.length > 0) number.length += 2;  // "&H" alone is no number
  return number;
}

// Length of the longest leading decimal number in `s` (0 when there is none). D marks an
// exponent as E does.
size_t DecimalLength(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && IsDigit(s[j])) {
      while (j < s.size() && IsDigit(s[j])) ++j;
      i = j;
    }
  }
  return i;
}

// from_chars, unlike strtod, ignores the locale that Qt sets from the user's environment.
double DecimalValue(std::string_view number) {
  std::string text(number.substr(!number.empty() && number.front() == '+' ? 1 : 0));
  for (char& c : text)
    if (c == 'd' || c == 'D') c = 'e';
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) return std::numeric_limits<double>::infinity();
  return error == std::errc() ? value : 0;
}

LeadingNumber ReadLeadingNumber(std::string_view s) {
  if (s.size() >= 2 && s[0] == '&') {
    if (s[1] == 'h' || s[1] == 'H') return PrefixedInteger(s, 16);
    if (s[1] == 'o' || s[1] == 'O') return PrefixedInteger(s, 8);
  }
  const size_t length = DecimalLength(s);
  if (length == 0) return {};
  return {length, DecimalValue(s.substr(0, length))};
}

template <typename T>
std::string ShortestText(T value) {
  if (value == 0 || !std::isfinite(value)) return "0";  // -0 too
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : "0";
}

}  // namespace

double LenientNumber(std::string_view text) {
  const LeadingNumber number = ReadLeadingNumber(WithoutBlanks(text));
  return std::isfinite(number.value) ? number.value : 0;
}

double RoundHalfEven(double value) {
  return std::nearbyint(value);
}

std::optional<int16_t> RoundToInt16(double value) {
  const double rounded = RoundHalfEven(value);
  if (!(rounded >= std::numeric_limits<int16_t>::min() &&
        rounded <= std::numeric_limits<int16_t>::max()))
    return std::nullopt;
  return static_cast<int16_t>(rounded);
}

std::optional<int32_t> RoundToInt32(double value) {
  const double rounded = RoundHalfEven(value);
  if (!(rounded >= std::numeric_limits<int32_t>::min() &&
        rounded <= std::numeric_limits<int32_t>::max()))
    return std::nullopt;
  return static_cast<int32_t>(rounded);
}

int16_t LenientInt16(std::string_view text) {
  return RoundToInt16(LenientNumber(text)).value_or(0);
}

std::string ShortestNumberText(double value) {
  return ShortestText(value);
}

std::string ShortestSingleText(float value) {
  return ShortestText(value);
}

std::optional<float> StrictSingle(std::string_view text) {
  const std::string_view s = TrimBlanks(text);
  const LeadingNumber number = ReadLeadingNumber(s);
  if (number.length == 0 || number.length != s.size() ||
      !(std::fabs(number.value) <= std::numeric_limits<float>::max()))
    return std::nullopt;
  return static_cast<float>(number.value);
}

}  // namespace tessaly
