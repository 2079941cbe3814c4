#include "settings.h"

#include "form1.h"
#include "player_objects.h"

namespace tessaly {

void SaveSettings() {
  if (Form1().Check1->value() == shell::CheckBox::kUnchecked) return;
  // The store itself comes with the settings page's own work; until then nothing is written.
}

}  // namespace tessaly
