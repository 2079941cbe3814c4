// The result codes of the control's reader and converter methods and its version text: what
// hosts compare results against. Defined here only; the library and its hosts both use these.
#pragma once

#include <cstdint>

#include "brindle_abi.h"

namespace brindle {

// A file could not be opened (zq_OpenVox, zq_Brindle, zq_GetWaveHeader).
inline constexpr int16_t kOpenFailed = -1;
// No file is open (the stream methods), or the converter's output could not be created.
inline constexpr int16_t kNoFileOpen = -2;
inline constexpr int16_t kOutputFailed = kNoFileOpen;
// zq_FilePosition refused to move.
inline constexpr int32_t kMoveRefused = -3;

// What Version returns: "major.minor" of the type library, a "v" and a line feed.
inline constexpr char kVersionText[] = "1.3v\n";
static_assert(kVersionText[0] == '0' + abi::kBrindleVersionMajor &&
                  kVersionText[2] == '0' + abi::kBrindleVersionMinor,
              "Version must name the version the type library and the saved state carry");

}  // namespace brindle
