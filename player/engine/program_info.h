// The program's name and version as it presents itself.
#pragma once

#include <string>

namespace tessaly {

// The title of the program and of its main window, and of message boxes without one of their own.
inline constexpr const char* kProgramTitle = "KORVAN(tm) Tessaly";
inline constexpr int kVersionMajor = 2;
inline constexpr int kVersionMinor = 0;
inline constexpr int kVersionRevision = 15;
// "2.0.15": major, minor and revision.
inline std::string VersionText() {
  return std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
         std::to_string(kVersionRevision);
}
// The program's version information, as the log header and the splash window show it.
inline constexpr const char* kProductName = "Tessaly Voice Message Player";
inline constexpr const char* kCompanyName = "KORVAN";
inline constexpr const char* kTrademarkNotice = "KORVAN and Tessaly are trademarks of KORVAN.";

}  // namespace tessaly
