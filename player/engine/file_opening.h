// Making a file ready to play: open it in the decoder control, take its wave format, size and
// allocate the buffer ring, and hook the main window for the device's messages.
#pragma once

#include <string>

class QObject;

namespace tessaly {

void OpenPlayerFile(const std::string& path);
int16_t PreparePlayback();
void AllocateWaveBuffers();
void HookPlayerWindow(QObject* hwnd);
// gPosition from the control's read offset (PCM bytes); 0 for an offset below 1.
void UpdatePositionFromFile();

}  // namespace tessaly
