// The settings store of the player: read once at start, written once when the window closes.
#include "form1.h"
#include "player.h"

namespace tessaly {

void Player::SaveSettings() {
  if (Form1().Check1->value() == shell::CheckBox::kUnchecked) return;
  // The store itself comes with the settings page's own work; until then nothing is written.
}

}  // namespace tessaly
