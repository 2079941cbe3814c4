// The Player page's transport buttons, the File buttons and the display timer. Each button's
// click handler is the one entry point of its command: the pedal, the hot keys, the sliders and
// the engine itself press the buttons in code.
#pragma once

namespace tessaly {

void Command3_Click();            // Play
void Command4_Click();            // Stop
void Command5_Click(int index);   // Rewind (0), Forward (1)
void Command6_Click(int index);   // File: player (0), converter (1), header inspector (2)
void Timer1_Timer();

// Puts these handlers on the main window's controls.
void InstallTransportHandlers();

}  // namespace tessaly
