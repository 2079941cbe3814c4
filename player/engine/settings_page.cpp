// The settings page's own button "Reset": it forgets every stored setting and ends, so that the
// next start finds the defaults.
#include "form1.h"
#include "player.h"
#include "settings_names.h"

namespace tessaly {

void Player::Command9_Click() {
  shell::Form1& form = Form1();
  pedal.SetPolling(false);
  if (form.Command4->isEnabled()) form.Command4->press();
  const int answer = services_.messageBoxes->show(
      "Warning this will exit the program and reset the saved settings to the default values.  "
      "Continue?",
      "Reset configuration",
      platform::MB_YESNO | platform::MB_ICONQUESTION | platform::MB_DEFBUTTON2);
  if (answer != platform::IDYES) {
    pedal.SetPolling(true);
    return;
  }
  services_.settingsStore->deleteApplication(kSettingsApplication);
  // The closing window saves when "Save on Exit" is checked, which would write it all again.
  form.Check1->setValue(shell::CheckBox::kUnchecked);
  form.close();
}

void Player::installSettingsHandlers() {
  shell::Form1& form = Form1();
  form.Command9->onClick = [this] { Command9_Click(); };
}

}  // namespace tessaly
