// The program's name and version as it presents itself.
#pragma once

namespace tessaly {

// The title of the program and of its main window, and of message boxes without one of their own.
inline constexpr const char* kProgramTitle = "KORVAN(tm) Tessaly";
inline constexpr int kVersionMajor = 2;
inline constexpr int kVersionMinor = 0;
inline constexpr int kVersionRevision = 15;

}  // namespace tessaly
