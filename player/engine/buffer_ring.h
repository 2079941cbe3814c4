// The ring of output buffers: the device hands every buffer it has played back to the main
// window as a buffer-done message, and the window procedure refills it from the decoder control
// and writes it again. Started by Play, stopped by Stop; at the end of the data the window
// procedure drains and closes the device itself.
#pragma once

#include <cstdint>

namespace tessaly {

namespace platform {
struct WindowMessage;
}

int16_t StartPlayback();
void StopPlayback();
void PlayerWindowProc(const platform::WindowMessage& message);
// Bytes played since the device was opened or reset; -1 without a device or on failure.
int32_t GetPlayedBytes();

// Makes sure no device holds the ring's buffers: waits a bounded time for a stopping device to
// tear itself down, then finishes the teardown itself.
void ReleaseWaveDevice();

}  // namespace tessaly
