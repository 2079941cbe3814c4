#include "pedal.h"

#include <string>

#include "engine_state.h"
#include "form1.h"
#include "number_text.h"
#include "platform.h"
#include "player_objects.h"
#include "program_info.h"

namespace tessaly {

platform::JoyInfoEx gPedalState;
int16_t gPollingSuspended = kFalse;
int16_t gButtonTotal = 0;

namespace {

constexpr int kScannedIds = 10;
constexpr size_t kShownNameLength = 28;

// A pedal's joystick box holds a 1-based device number, its button box a button number.
struct PedalPair {
  int16_t joystickId;
  int16_t button;
};

PedalPair Pair(int first) {
  shell::Form1& form = Form1();
  return {static_cast<int16_t>(LenientInt16(form.Text18(first).text().toStdString()) - 1),
          LenientInt16(form.Text18(first + 1).text().toStdString())};
}

bool Down(const PedalPair& pair) { return PedalButtonDown(pair.joystickId, pair.button); }

bool PedalModeArmed() {
  return Form1().Check2->value() != shell::CheckBox::kUnchecked && gPedalCount > 0;
}

platform::Joystick& Joysticks() { return *platform::platform().joystick; }

std::string ScanReportHeader(int limit) {
  shell::Form1& form = Form1();
  if (limit == 0 && form.Check2->value() != shell::CheckBox::kUnchecked)
    return "No footpedal found";
  if (form.Check2->value() == shell::CheckBox::kUnchecked)
    return "Play using footpedal is not checked";
  std::string header = "Footpedal version " + std::to_string(gPedalCount) + "." +
                       std::to_string(gButtonTotal) + "\r\n";
  gButtonTotal = 0;
  return header;
}

// Pedals the system lists but this user may not read: say what would let them work.
std::string AccessHint() {
  std::string hint;
  for (const platform::InaccessibleDevice& device : Joysticks().inaccessibleDevices()) {
    hint += "\r\n" + device.name.toStdString() + " (" + device.path.toStdString() +
            ") cannot be read by this user.";
  }
  if (!hint.empty()) {
    hint += "\r\nInstall the pedal rule that comes with Tessaly (see its README), then unplug "
            "and replug the pedal.";
  }
  return hint;
}

}  // namespace

uint32_t PedalButtonMask(int16_t buttonNumber) {
  if (buttonNumber >= 1 && buttonNumber <= 4) return 1u << (buttonNumber - 1);
  return static_cast<uint32_t>(static_cast<int32_t>(buttonNumber));
}

bool PedalButtonDown(int16_t joystickId, int16_t buttonNumber) {
  platform::JoyInfoEx info;
  info.dwSize = platform::kJoyInfoExSize;
  info.dwFlags = platform::JOY_RETURNBUTTONS;
  // A device that is absent, unplugged or invalid leaves the buttons at 0: not down.
  Joysticks().getPosEx(static_cast<uint32_t>(static_cast<int32_t>(joystickId)), &info);
  return (info.dwButtons & PedalButtonMask(buttonNumber)) != 0;
}

int16_t ScanPedals(bool showReport) {
  const int limit = showReport ? gPedalCount : kScannedIds;
  std::string report = ScanReportHeader(limit);
  int16_t count = 0;
  for (int n = 1; n <= limit; ++n) {
    platform::JoyInfoEx info;
    info.dwSize = platform::kJoyInfoExSize;
    info.dwFlags = platform::JOY_RETURNALL;
    const platform::MmResult result = Joysticks().getPosEx(static_cast<uint32_t>(n - 1), &info);
    if (result == platform::JOYERR_NOERROR) {
      platform::JoyCaps caps;
      Joysticks().getDevCaps(static_cast<uint32_t>(n - 1), &caps, sizeof caps);
      report += "Windows driver " + std::to_string(n) + " Version: " + std::to_string(n) + "." +
                std::to_string(caps.wNumButtons) + "\r\n";
      ++count;
      report += "   " + std::string(caps.szPname).substr(0, kShownNameLength) + "\r\n";
      gButtonTotal = static_cast<int16_t>(gButtonTotal + caps.wNumButtons);
    } else if (result == platform::JOYERR_UNPLUGGED) {
      report += "Status: Footpedal unplugged\r\n";
    } else {
      report += "Status: Footpedal error, Returne = " + std::to_string(result) + "\r\n";
    }
  }
  if (showReport) {
    platform::platform().messageBoxes->show(QString::fromStdString(report + AccessHint()),
                                            Form1().windowTitle(),
                                            platform::MB_OK | platform::MB_ICONINFORMATION);
  }
  return count;
}

void UpdatePedalMode() {
  shell::Form1& form = Form1();
  if (form.Check2->value() == shell::CheckBox::kUnchecked) {
    gPedalCount = 0;
    return;
  }
  gPedalCount = ScanPedals(false);
  if (gPedalCount != 0) {
    gPedalState.dwSize = platform::kJoyInfoExSize;
    gPedalState.dwFlags = platform::JOY_RETURNALL;
    form.Command3->setToolTip(" Play using a foot pedal only ");
  }
}

void SetPolling(bool resume) {
  shell::Form1& form = Form1();
  if (!resume) {
    if (form.Timer2.enabled()) {
      form.Timer2.setEnabled(false);
      if (gIsWindowsNT) form.Timer3.setEnabled(false);
      gPollingSuspended = kTrue;
    }
  } else if (gPollingSuspended) {
    gPollingSuspended = kFalse;
    form.Timer2.setEnabled(true);
    if (gIsWindowsNT) form.Timer3.setEnabled(true);
  }
}

void Timer2_Timer() {
  shell::Form1& form = Form1();
  if (!PedalModeArmed()) return;  // hot keys take this tick when they are on
  if (!gIsWindowsNT && Down(Pair(4))) {
    form.Command5(1).press();
    return;
  }
  if (Down(Pair(2))) {
    form.Command5(0).press();
    return;
  }
  const bool playDown = Down(Pair(0));
  if (playDown && !gPlayPressed) form.Command3->press();
  if (!playDown && gPlayPressed) form.Command4->press();
}

void Timer3_Timer() {
  if (Down(Pair(4))) Form1().Command5(1).press();
}

void Check2_Click() {
  shell::Form1& form = Form1();
  UpdatePedalMode();
  if (form.Check2->value() != shell::CheckBox::kUnchecked)
    form.Check3->setValue(shell::CheckBox::kUnchecked);
}

void Command8_Click() {
  SetPolling(false);
  if (Form1().Command4->isEnabled()) Form1().Command4->press();
  ScanPedals(true);
  SetPolling(true);
}

bool Command3_MouseDown() {
  if (gPedalCount == 0) return true;
  platform::platform().messageBoxes->show(
      "You must use the footpedal to play\r\nOr turn Off the foot pedal in the settings tab",
      kProgramTitle, platform::MB_OK | platform::MB_ICONEXCLAMATION);
  return false;
}

void InstallPedalHandlers() {
  shell::Form1& form = Form1();
  form.Timer2.onTimer = Timer2_Timer;
  form.Timer3.onTimer = Timer3_Timer;
  form.Check2->onClick = Check2_Click;
  form.Command3->onMouseDown = Command3_MouseDown;
  form.Command8->onClick = Command8_Click;
}

void ResetPedalState() {
  gPedalState = {};
  gPollingSuspended = kFalse;
  gButtonTotal = 0;
}

}  // namespace tessaly
