#include "option_button.h"

#include <QButtonGroup>

#include "handler.h"

namespace tessaly::shell {

OptionButton::OptionButton(QWidget* parent) : QRadioButton(parent) {
  connect(this, &QAbstractButton::toggled, this, [this](bool selected) {
    if (selected) runHandler(onClick);
  });
}

void OptionButton::setValue(bool value) {
  if (value == isChecked()) return;
  if (value) {
    setChecked(true);
    return;
  }
  // An exclusive group refuses to deselect its selected button; lift the rule for this one step.
  if (QButtonGroup* buttons = group(); buttons && buttons->exclusive()) {
    buttons->setExclusive(false);
    setChecked(false);
    buttons->setExclusive(true);
  } else if (autoExclusive()) {
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(true);
  } else {
    setChecked(false);
  }
}

}  // namespace tessaly::shell
