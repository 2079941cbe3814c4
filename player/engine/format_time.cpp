/*
 * Turns seconds into text: 3725.5 rounds to 3726 and shows as " 01:02:06 ".
 */
#include "format_time.h"

#include <cmath>
#include <cstdio>

#include "number_text.h"

namespace tessaly {

std::string FormatTime(double seconds) {
  const double rounded = RoundHalfEven(seconds);
  const long long s = std::isfinite(rounded) && rounded > 0 ? static_cast<long long>(rounded) : 0;
  char text[48];
  std::snprintf(text, sizeof text, " %02lld:%02lld:%02lld ", s / 3600, s % 3600 / 60, s % 60);
  return text;
}

}  // namespace tessaly
