#include "number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace tessaly {
namespace {

bool IsIgnoredBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string WithoutBlanks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (!IsIgnoredBlank(c)) out += c;
  return out;
}

// &H1F, &O17: an integer in base 16 or 8, as far as its digits go.
double PrefixedInteger(std::string_view digits, int base) {
  double value = 0;
  for (char c : digits) {
    int digit = -1;
    if (IsDigit(c)) digit = c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0 || digit >= base) break;
    value = value * base + digit;
  }
  return value;
}

// Length of the longest leading decimal number in `s` (0 when there is none).
size_t LeadingNumberLength(const std::string& s) {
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

double ParseDecimal(std::string number) {
  for (char& c : number)
    if (c == 'd' || c == 'D') c = 'e';
  const double value = std::strtod(number.c_str(), nullptr);
  return std::isfinite(value) ? value : 0;
}

}  // namespace

double LenientNumber(std::string_view text) {
  const std::string s = WithoutBlanks(text);
  if (s.size() >= 2 && s[0] == '&') {
    if (s[1] == 'h' || s[1] == 'H') return PrefixedInteger(std::string_view(s).substr(2), 16);
    if (s[1] == 'o' || s[1] == 'O') return PrefixedInteger(std::string_view(s).substr(2), 8);
  }
  const size_t length = LeadingNumberLength(s);
  return length == 0 ? 0 : ParseDecimal(s.substr(0, length));
}

double RoundHalfEven(double value) { return std::nearbyint(value); }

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
  if (value == 0) return "0";  // also for -0
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : "0";
}

std::optional<double> StrictNumber(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsIgnoredBlank(text[begin])) ++begin;
  while (end > begin && IsIgnoredBlank(text[end - 1])) --end;
  const std::string s(text.substr(begin, end - begin));
  const size_t length = LeadingNumberLength(s);
  if (length == 0 || length != s.size()) return std::nullopt;
  return ParseDecimal(s);
}

}  // namespace tessaly
