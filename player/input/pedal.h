// The foot pedal: three pairs of joystick and button numbers name the Play (while held), Rewind
// and Forward pedals; a 100 ms poll turns their buttons into presses of the transport buttons,
// exactly as mouse clicks would be.
#pragma once

#include <cstdint>

#include "joystick.h"

namespace tessaly {

// gPedalCount (engine_state.h): the devices that answered when pedal mode was last armed.
extern platform::JoyInfoEx gPedalState;
extern int16_t gPollingSuspended;
extern int16_t gButtonTotal;     // buttons of the devices the last scan saw

// The bits of the button word that a button number stands for: 1..4 are bits 0..3; any other
// number is itself the mask (0 never matches, -1 any button).
uint32_t PedalButtonMask(int16_t buttonNumber);
bool PedalButtonDown(int16_t joystickId, int16_t buttonNumber);

// Counts the devices that answer among ids 0..9 (showReport false), or reports on the counted
// ones in a message box (true). Returns the number that answered.
int16_t ScanPedals(bool showReport);
void UpdatePedalMode();
void SetPolling(bool resume);

void Timer2_Timer();
void Timer3_Timer();
void Check2_Click();
// "Footpedal": what the system reports about the counted pedals.
void Command8_Click();
// The Play button in pedal mode: a mouse press only brings a reminder, and no click follows.
bool Command3_MouseDown();

void InstallPedalHandlers();
void ResetPedalState();  // for tests

}  // namespace tessaly
