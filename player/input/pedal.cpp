/*
 * Turns the buttons of joystick devices into presses of the form's transport buttons, and reports
 * what devices answer. Timer2_Timer is the poll: unless pedal mode is armed (Check2 checked and
 * gPedalCount above 0), it hands the tick to the hot keys; otherwise it reads the Text18 box pairs
 * through PedalButtonDown and presses Command3, Command4 or Command5. UpdatePedalMode and
 * ScanPedals set gPedalCount, which both arms the poll and makes PlayNeedsPedal refuse other ways
 * to play. SetPolling stops the timers around dialogs, and gPollingSuspended lets it restart only
 * what it stopped.
 */
#include "pedal.h"

#include <string>

#include "form1.h"
#include "number_text.h"
#include "player.h"
#include "program_info.h"

namespace tessaly {
namespace {

// The ids probed when counting, 0..9; a shown report probes only the gPedalCount counted ids.
constexpr int kScannedIds = 10;
// Device names are cut to this many characters in the report.
constexpr size_t kShownNameLength = 28;

}  // namespace

// A pedal's joystick box holds a 1-based device number, its button box a button number.
struct Pedal::PedalPair {
  int16_t joystickId;
  int16_t button;
};

// The box holds a 1-based number while the device id is 0-based: boxes "2" and "3" give id 1,
// button 3.
Pedal::PedalPair Pedal::pair(int first) const {
  shell::Form1& form = player_.Form1();
  return {static_cast<int16_t>(LenientInt16(form.Text18(first).text().toStdString()) - 1),
          LenientInt16(form.Text18(first + 1).text().toStdString())};
}

bool Pedal::down(const PedalPair& pair) const {
  return PedalButtonDown(pair.joystickId, pair.button);
}

bool Pedal::pedalModeArmed() const {
  return player_.Form1().Check2->value() != shell::CheckBox::kUnchecked && player_.gPedalCount > 0;
}

platform::Joystick& Pedal::joysticks() const {
  return *player_.services().joystick;
}

// Both texts apply only while the report has nothing to list or the mode is off; the loop in
// ScanPedals still appends its lines after either.
std::string Pedal::scanReportHeader(int limit) {
  shell::Form1& form = player_.Form1();
  if (limit == 0 && form.Check2->value() != shell::CheckBox::kUnchecked)
    return "No footpedal found";
  if (form.Check2->value() == shell::CheckBox::kUnchecked)
    return "Play using footpedal is not checked";
  std::string header = "Footpedal version " + std::to_string(player_.gPedalCount) + "." +
                       std::to_string(gButtonTotal) + "\r\n";
  // The header shows the total left by the previous scan; it is cleared here so this scan's loop
  // sums afresh. Example: a counting scan that saw one pedal with 4 buttons makes the next report
  // start "Footpedal version 1.4".
  gButtonTotal = 0;
  return header;
}

// Pedals the system lists but this user may not read: say what would let them work.
std::string Pedal::accessHint() const {
  // Stays empty when every listed device is readable, so the report is then unchanged.
  std::string hint;
  for (const platform::InaccessibleDevice& device : joysticks().inaccessibleDevices()) {
    hint += "\r\n" + device.name.toStdString() + " (" + device.path.toStdString() +
            ") cannot be read by this user.";
  }
  if (!hint.empty()) {
    hint +=
        "\r\nInstall the pedal rule that comes with Tessaly (see its README), then unplug "
        "and replug the pedal.";
  }
  return hint;
}

uint32_t PedalButtonMask(int16_t buttonNumber) {
  // Button 3 gives 1 << 2 = 4, and button 4 gives 8.
  if (buttonNumber >= 1 && buttonNumber <= 4) return 1u << (buttonNumber - 1);
  // The cast goes through int32_t so that -1 sign-extends to all 32 bits, matching any button.
  return static_cast<uint32_t>(static_cast<int32_t>(buttonNumber));
}

bool Pedal::PedalButtonDown(int16_t joystickId, int16_t buttonNumber) const {
  platform::JoyInfoEx info;
  // Only the button word is requested; the position fields are not needed here.
  info.dwSize = platform::kJoyInfoExSize;
  info.dwFlags = platform::JOY_RETURNBUTTONS;
  // A device that is absent, unplugged or invalid leaves the buttons at 0: not down.
  joysticks().getPosEx(static_cast<uint32_t>(static_cast<int32_t>(joystickId)), &info);
  return (info.dwButtons & PedalButtonMask(buttonNumber)) != 0;
}

int16_t Pedal::ScanPedals(bool showReport) {
  // Counting uses the full range of ids, while a report covers only the ids already counted.
  const int limit = showReport ? player_.gPedalCount : kScannedIds;
  std::string report = scanReportHeader(limit);
  int16_t count = 0;
  for (int n = 1; n <= limit; ++n) {
    platform::JoyInfoEx info;
    info.dwSize = platform::kJoyInfoExSize;
    info.dwFlags = platform::JOY_RETURNALL;
    const platform::MmResult result = joysticks().getPosEx(static_cast<uint32_t>(n - 1), &info);
    if (result == platform::JOYERR_NOERROR) {
      platform::JoyCaps caps;
      joysticks().getDevCaps(static_cast<uint32_t>(n - 1), &caps, sizeof caps);
      report += "Windows driver " + std::to_string(n) + " Version: " + std::to_string(n) + "." +
                std::to_string(caps.wNumButtons) + "\r\n";
      // Only devices that answer without error are counted; unplugged and failing ids add report
      // lines only.
      ++count;
      report += "   " + std::string(caps.szPname).substr(0, kShownNameLength) + "\r\n";
      // The button total feeds the header of the next scan.
      gButtonTotal = static_cast<int16_t>(gButtonTotal + caps.wNumButtons);
    } else if (result == platform::JOYERR_UNPLUGGED) {
      report += "Status: Footpedal unplugged\r\n";
    } else {
      report += "Status: Footpedal error, Returne = " + std::to_string(result) + "\r\n";
    }
  }
  if (showReport) {
    player_.services().messageBoxes->show(QString::fromStdString(report + accessHint()),
                                          player_.Form1().windowTitle(),
                                          platform::MB_OK | platform::MB_ICONINFORMATION);
  }
  return count;
}

// Unchecking sets the count to 0, which disarms the poll and lets Play be clicked again.
void Pedal::UpdatePedalMode() {
  shell::Form1& form = player_.Form1();
  if (form.Check2->value() == shell::CheckBox::kUnchecked) {
    player_.gPedalCount = 0;
    return;
  }
  player_.gPedalCount = ScanPedals(false);
  // With no pedal found the mode stays unarmed even though Check2 is checked.
  if (player_.gPedalCount != 0) {
    gPedalState.dwSize = platform::kJoyInfoExSize;
    gPedalState.dwFlags = platform::JOY_RETURNALL;
    form.Command3->setToolTip(" Play using a foot pedal only ");
  }
}

// Resuming restarts the timers only if this object stopped them: were they off already, they stay
// off.
void Pedal::SetPolling(bool resume) {
  shell::Form1& form = player_.Form1();
  if (!resume) {
    if (form.Timer2.enabled()) {
      form.Timer2.setEnabled(false);
      // Timer3 runs only on NT, where it takes over the Forward pedal from Timer2.
      if (player_.gIsWindowsNT) form.Timer3.setEnabled(false);
      gPollingSuspended = kTrue;
    }
  } else if (gPollingSuspended) {
    gPollingSuspended = kFalse;
    form.Timer2.setEnabled(true);
    if (player_.gIsWindowsNT) form.Timer3.setEnabled(true);
  }
}

void Pedal::Timer2_Timer() {
  shell::Form1& form = player_.Form1();
  if (!pedalModeArmed()) {
    if (player_.gHotKeysOn) player_.hotKeys.Step();
    return;
  }
  // Forward and then Rewind are checked first, each ending the tick, so only one press happens per
  // tick and Play is not judged while winding; both press again at every tick while held.
  if (!player_.gIsWindowsNT && down(pair(4))) {
    form.Command5(1).press();
    return;
  }
  if (down(pair(2))) {
    form.Command5(0).press();
    return;
  }
  // Play follows the pedal's held state: it starts when the pedal goes down while not playing, and
  // Stop is pressed when it comes up while playing.
  const bool playDown = down(pair(0));
  if (playDown && !player_.gPlayPressed) form.Command3->press();
  if (!playDown && player_.gPlayPressed) form.Command4->press();
}

void Pedal::Timer3_Timer() {
  if (down(pair(4))) player_.Form1().Command5(1).press();
}

// The count is refreshed first, then turning the pedal on turns hot keys off, so the two never
// poll together.
void Pedal::Check2_Click() {
  shell::Form1& form = player_.Form1();
  UpdatePedalMode();
  if (form.Check2->value() != shell::CheckBox::kUnchecked)
    form.Check3->setValue(shell::CheckBox::kUnchecked);
}

// Polling and playback stop before the modal report, so a pedal press during it acts on nothing.
void Pedal::Command8_Click() {
  SetPolling(false);
  if (player_.Form1().Command4->isEnabled()) player_.Form1().Command4->press();
  ScanPedals(true);
  SetPolling(true);
}

bool Pedal::PlayNeedsPedal() const {
  return player_.gPedalCount != 0;
}

// Returning true lets the click go on; false swallows it once the reminder is shown.
bool Pedal::Command3_MouseDown() {
  if (!PlayNeedsPedal()) return true;
  player_.services().messageBoxes->show(
      "You must use the footpedal to play\r\nOr turn Off the foot pedal in the settings tab",
      kProgramTitle, platform::MB_OK | platform::MB_ICONEXCLAMATION);
  return false;
}

void Pedal::InstallPedalHandlers() {
  shell::Form1& form = player_.Form1();
  form.Timer2.onTimer = [this] { Timer2_Timer(); };
  form.Timer3.onTimer = [this] { Timer3_Timer(); };
  form.Check2->onClick = [this] { Check2_Click(); };
  form.Command3->onMouseDown = [this] { return Command3_MouseDown(); };
  form.Command8->onClick = [this] { Command8_Click(); };
  form.Command12->onClick = [this] { Command12_Click(); };
}

}  // namespace tessaly
