// The settings page's own buttons: "Reset" forgets every stored setting and ends, so that the
// next start finds the defaults; "Hot Keys" and the foot pedal exclude each other.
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

// Hot keys and the foot pedal exclude each other: switching hot keys on switches the pedal off.
void Player::Check3_Click() {
  shell::Form1& form = Form1();
  if (form.Check3->value() != shell::CheckBox::kUnchecked)
    form.Check2->setValue(shell::CheckBox::kUnchecked);
  gHotKeysOn = form.Check3->value() != shell::CheckBox::kUnchecked ? kTrue : kFalse;
}

void Player::installSettingsHandlers() {
  shell::Form1& form = Form1();
  form.Command9->onClick = [this] { Command9_Click(); };
  form.Check3->onClick = [this] { Check3_Click(); };
}

}  // namespace tessaly
