// "Set Pedal": teaches the player which pedal is which without typing numbers. For each of Play,
// Rewind and Forward the user holds that pedal down while confirming a question; the button
// whose state differs from what it was when the question came up is the one assigned.
#include "form1.h"
#include "player.h"

namespace tessaly {
namespace {

struct CaptureStep {
  const char* title;
  const char* function;
  int firstBox;  // the joystick box; the button box follows it
};

constexpr CaptureStep kCaptureSteps[] = {
    {"Set Play Button", "Play", 0},
    {"Set Rewind Button", "Rewind", 2},
    {"Set FF Button", "FF", 4},
};

}  // namespace

uint32_t Pedal::readCaptureButtons(int16_t joystickNumber) {
  gPedalState.dwSize = platform::kJoyInfoExSize;
  gPedalState.dwFlags = platform::JOY_RETURNALL;
  const platform::MmResult result =
      joysticks().getPosEx(static_cast<uint32_t>(joystickNumber - 1), &gPedalState);
  // A failed read leaves the record as the previous device left it: a counted pedal that has
  // been unplugged since would take over that device's buttons. It has no button down.
  if (result != platform::JOYERR_NOERROR) gPedalState.dwButtons = 0;
  return gPedalState.dwButtons;
}

Pedal::ButtonBaseline Pedal::takeButtonBaseline() {
  ButtonBaseline baseline(static_cast<size_t>(player_.gPedalCount));
  for (int16_t j = 1; j <= player_.gPedalCount; ++j) {
    const uint32_t buttons = readCaptureButtons(j);
    for (int16_t b = 1; b <= kCapturedButtons; ++b)
      baseline[j - 1][b - 1] = static_cast<uint16_t>(buttons & PedalButtonMask(b));
  }
  return baseline;
}

// The last button that changed, in the order joystick then button, wins; without a change the
// boxes keep what they held.
void Pedal::writeChangedButton(const ButtonBaseline& baseline, int firstBox) {
  shell::Form1& form = player_.Form1();
  for (int16_t j = 1; j <= player_.gPedalCount; ++j) {
    const uint32_t buttons = readCaptureButtons(j);
    for (int16_t b = 1; b <= kCapturedButtons; ++b) {
      if ((buttons & PedalButtonMask(b)) == baseline[j - 1][b - 1]) continue;
      form.Text18(firstBox).setText(QString::number(j));
      form.Text18(firstBox + 1).setText(QString::number(b));
    }
  }
}

void Pedal::runPedalCapture() {
  auto& boxes = *player_.services().messageBoxes;
  ButtonBaseline baseline = takeButtonBaseline();
  bool first = true;
  for (const CaptureStep& step : kCaptureSteps) {
    if (!first) {
      boxes.show("Button set, release foot pedal button\r\nThen click Ok", "Release foot pedal",
                 platform::MB_OK | platform::MB_ICONEXCLAMATION);
      baseline = takeButtonBaseline();
    }
    first = false;
    const int answer =
        boxes.show(QString("Hold down the button for %1\r\nThen click ok").arg(step.function),
                   step.title, platform::MB_OKCANCEL | platform::MB_ICONQUESTION);
    // Cancel ends the capture; what was captured before it stays.
    if (answer != platform::IDOK) return;
    writeChangedButton(baseline, step.firstBox);
  }
}

void Pedal::Command12_Click() {
  if (player_.gPedalCount < 1) return;
  SetPolling(false);
  if (player_.Form1().Command4->isEnabled()) player_.Form1().Command4->press();
  runPedalCapture();
  SetPolling(true);
}

}  // namespace tessaly
