// Moving the read position: rewind and forward by seconds, with acceleration on quick repeated
// clicks, and jumping to the position slider. Every seek leaves playback stopped.
#pragma once

#include <cstdint>

namespace tessaly {

// Click times are whole seconds since midnight; -1 for "no earlier click".
void RewindSeconds(int32_t seconds, int32_t previousClick, int32_t thisClick);
void ForwardSeconds(int32_t seconds, int32_t previousClick, int32_t thisClick);
void SeekToSliderPosition();
// The position slider, progress bar and elapsed time from the heard position.
void RefreshPositionDisplay();

}  // namespace tessaly
