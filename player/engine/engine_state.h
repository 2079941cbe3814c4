// The playback engine's state: one engine, one open file and at most one wave device per
// process, touched only on the GUI thread. Booleans are 16-bit, True = -1.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "wave_types.h"

class QObject;

namespace tessaly {

namespace platform {
class WindowProcHook;
}

inline constexpr int16_t kTrue = -1;
inline constexpr int16_t kFalse = 0;

extern int16_t gPlaying;                       // the buffer ring is running
extern platform::WaveFormatEx gWaveFormat;     // the format the device is opened with
extern int32_t gDataLength;                    // PCM bytes of the open file
extern int32_t gBufferSize;                    // bytes per ring buffer
extern int16_t gBufferCount;                   // ring buffers, from the settings
extern int16_t gPitchOffset;                   // PCM bytes played beyond each fill
extern int16_t gBytesPerFrame;
extern int32_t gPosition;                      // PCM bytes: where play started or stopped
extern int16_t gPlayStarted;                   // Play pressed and not stopped since
extern int16_t gSeekDragging;                  // the position slider is held
extern platform::WaveOutHandle gWaveOut;       // 0: no device
// Indexed 1..gBufferCount. Sized once by the settings load and never moved afterwards: the
// device's buffer-done messages carry the headers' addresses.
extern std::vector<platform::WaveHeader> gWaveHeaders;
extern std::vector<std::unique_ptr<char[]>> gBufferMemory;
extern std::vector<char*> gBufferPointers;
extern QObject* gMainWindow;
extern platform::WindowProcHook* gOldWindowProc;  // null until the window is hooked
extern int32_t gWaveResult;

extern int16_t gOpenRetries;
extern int32_t gLastPlayedBytes;
extern int16_t gRewindBoost;
extern int16_t gRewindRepeats;
extern int16_t gForwardBoost;
extern int16_t gForwardRepeats;
extern int32_t gLastTransportTime;
extern int16_t gLastTransportIndex;

// Shared with the shell and the pedal and hot-key polling.
extern int16_t gIsWindowsNT;
extern int16_t gPedalCount;
extern int16_t gPlayPressed;
extern int16_t gHotKeysOn;

// Sizes the buffer tables for the elements 0..count. Called once, before any file is opened.
void SizeBufferTables(int16_t count);

// Everything back to its value at program start (for tests).
void ResetEngineState();

}  // namespace tessaly
