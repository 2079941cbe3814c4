#pragma once

#include <string>

namespace tessaly {

// Seconds as " hh:mm:ss ": rounded (halves to even), two digits at least each, a blank either
// side. Hours above 99 keep all their digits; a negative or undefined time shows as zero.
std::string FormatTime(double seconds);

}  // namespace tessaly
