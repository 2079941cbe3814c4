// The "Log File" check box: it only prepares the next run (the log of this run was decided at
// the start), and it warns before it turns on a log that grows without bound.
#include "form1.h"
#include "player.h"

namespace tessaly {

void Player::installLogHandlers() {
  Form1().Check5->onClick = [this] { Check5_Click(); };
}

std::string Player::logFilePath() const {
  return Log::FilePath(services_.systemInformation->programFolder());
}

void Player::Check5_Click() {
  shell::Form1& form = Form1();
  pedal.SetPolling(false);
  if (form.Command4->isEnabled()) form.Command4->press();
  if (form.Check5->value() == shell::CheckBox::kChecked && !gLoadingSettings) {
    const int answer = services_.messageBoxes->show(
        QString::fromStdString(
            "Warning:  Turning on logging will create a very large file\r\n"
            "for debuging problems and should only be used by qualified personnel.\r\n"
            "File created will be " +
            logFilePath() +
            "\r\n"
            "Note:  You must restart the program before this change will take effect.\r\n"
            "Continue"),
        "Log File for the Next Run",
        platform::MB_YESNO | platform::MB_ICONEXCLAMATION | platform::MB_DEFBUTTON2);
    // Unchecking runs this handler again, which then asks nothing.
    if (answer != platform::IDYES) form.Check5->setValue(shell::CheckBox::kUnchecked);
  }
  pedal.SetPolling(true);
}

}  // namespace tessaly
