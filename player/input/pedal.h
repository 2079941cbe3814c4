// The foot pedal: three pairs of joystick and button numbers name the Play (while held), Rewind
// and Forward pedals; a 100 ms poll turns their buttons into presses of the transport buttons,
// exactly as mouse clicks would be.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "joystick.h"

namespace tessaly {

class Player;

// The bits of the button word that a button number stands for: 1..4 are bits 0..3; any other
// number is itself the mask (0 never matches, -1 any button).
uint32_t PedalButtonMask(int16_t buttonNumber);

class Pedal {
 public:
  // The player owns its pedal; gPedalCount and gPlayPressed are the player's, as the engine
  // reads and writes them too.
  explicit Pedal(Player& player) : player_(player) {}

  bool PedalButtonDown(int16_t joystickId, int16_t buttonNumber) const;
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
  // "Set Pedal": the user holds each pedal in turn while confirming a question, and the button
  // that changed becomes that pedal's assignment.
  void Command12_Click();
  // The Play button in pedal mode: a mouse press only brings a reminder, and no click follows.
  bool Command3_MouseDown();
  // In pedal mode only the pedal plays: Play from anywhere else is refused.
  bool PlayNeedsPedal() const;

  void InstallPedalHandlers();

  platform::JoyInfoEx gPedalState;
  int16_t gPollingSuspended = 0;
  int16_t gButtonTotal = 0;  // buttons of the devices the last scan saw

 private:
  struct PedalPair;
  PedalPair pair(int first) const;
  bool down(const PedalPair& pair) const;
  bool pedalModeArmed() const;
  platform::Joystick& joysticks() const;
  std::string scanReportHeader(int limit);
  std::string accessHint() const;

  // Pedal capture: per counted joystick (index j - 1), per button 1..4 (index b - 1), the
  // button's bit as it was when the question was asked.
  static constexpr int kCapturedButtons = 4;
  using ButtonBaseline = std::vector<std::array<uint16_t, kCapturedButtons>>;
  ButtonBaseline takeButtonBaseline();
  uint32_t readCaptureButtons(int16_t joystickNumber);
  void writeChangedButton(const ButtonBaseline& baseline, int firstBox);
  void runPedalCapture();

  Player& player_;
};

}  // namespace tessaly
