// The three-line description of the operating system that the log header and the About box
// show: "Platform: " and the system's name, "Version: " and its release's major.minor,
// "Build: " and a build number, joined by CR LF.
#pragma once

#include <cstdint>
#include <string>

#include "system_information.h"

namespace tessaly {

// platformCode: 2 for the NT platform, 0 for any other, so 0 here: the engine and the pedal
// polling take their non-NT paths.
std::string GetOsDescription(const platform::OsVersionData& system, int16_t& platformCode);

}  // namespace tessaly
