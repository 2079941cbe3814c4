// The decoder control this player works with: version 1.3 or later of the "v" line.
#pragma once

#include <string>

namespace tessaly {

inline constexpr const char* kRequiredControlVersion = "1.3v";

// The control's Version text without the blanks around it and without its last character,
// the line feed the control ends it with.
std::string FoundControlVersion(const std::string& versionText);

// A found version is acceptable when it ends with the required version's letter and its
// leading number, read as a decimal number (so "1.10v" is 1.1), is not smaller.
bool IsAcceptableControlVersion(const std::string& found);

}  // namespace tessaly
