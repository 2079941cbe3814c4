/*
 * Defines the engine's process-wide state, each variable starting empty: no device, no buffers,
 * every flag kFalse. SizeBufferTables gives the three buffer tables one slot per ring buffer plus
 * slot 0. ResetEngineState puts every variable back to its starting value.
 */
#include "engine_state.h"

namespace tessaly {

int16_t gPlaying = kFalse;
platform::WaveFormatEx gWaveFormat;
int32_t gDataLength = 0;
int32_t gBufferSize = 0;
int16_t gBufferCount = 0;
int16_t gPitchOffset = 0;
int16_t gBytesPerFrame = 0;
int32_t gPosition = 0;
int16_t gPlayStarted = kFalse;
int16_t gSeekDragging = kFalse;
platform::WaveOutHandle gWaveOut = 0;
std::vector<platform::WaveHeader> gWaveHeaders;
std::vector<std::unique_ptr<char[]>> gBufferMemory;
std::vector<char*> gBufferPointers;
QObject* gMainWindow = nullptr;
platform::WindowProcHook* gOldWindowProc = nullptr;
int32_t gWaveResult = 0;

int16_t gOpenRetries = 0;
int32_t gLastPlayedBytes = 0;
int16_t gRewindBoost = 0;
int16_t gRewindRepeats = 0;
int16_t gForwardBoost = 0;
int16_t gForwardRepeats = 0;
int32_t gLastTransportTime = 0;
int16_t gLastTransportIndex = 0;

int16_t gIsWindowsNT = kFalse;
int16_t gPedalCount = 0;
int16_t gPlayPressed = kFalse;
int16_t gHotKeysOn = kFalse;

void SizeBufferTables(int16_t count) {
  // Ring buffers are numbered from 1, so slot 0 is spare: a count of 4 gives 5 slots. A zero or
  // negative count still gives one slot.
  const size_t size = count > 0 ? static_cast<size_t>(count) + 1 : 1;
  // assign replaces every header with an empty one.
  gWaveHeaders.assign(size, {});
  gBufferMemory.resize(size);
  gBufferPointers.resize(size, nullptr);
}

void ResetEngineState() {
  gPlaying = kFalse;
  gWaveFormat = {};
  // Chained assignment: each of these takes the 0 from the right.
  gDataLength = gBufferSize = gPosition = gWaveResult = gLastPlayedBytes = 0;
  gBufferCount = gPitchOffset = gBytesPerFrame = 0;
  gPlayStarted = gSeekDragging = kFalse;
  gWaveOut = 0;
  gWaveHeaders.clear();
  gBufferMemory.clear();
  gBufferPointers.clear();
  gMainWindow = nullptr;
  gOldWindowProc = nullptr;
  gOpenRetries = gRewindBoost = gRewindRepeats = gForwardBoost = gForwardRepeats = 0;
  gLastTransportTime = 0;
  gLastTransportIndex = 0;
  gIsWindowsNT = gPedalCount = gPlayPressed = gHotKeysOn = kFalse;
}

}  // namespace tessaly
