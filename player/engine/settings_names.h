// Where the player's settings live in the per-user store: one application, six sections.
#pragma once

namespace tessaly {

inline constexpr const char* kSettingsApplication = "DIDEVIROZEDA";

inline constexpr const char* kSecondsSection = "Seconds";
inline constexpr const char* kSliderSection = "Slider";
inline constexpr const char* kDirSection = "Dir";
inline constexpr const char* kLocationSection = "Location";
inline constexpr const char* kControlSection = "Control";
inline constexpr const char* kMemorySection = "Memory";

}  // namespace tessaly
