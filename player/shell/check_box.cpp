/*
 * Maps the three Qt check states to the values 0, 1 and 2, and runs onClick through runHandler
 * whenever Qt reports a state change.
 */
#include "check_box.h"

#include <string>

#include "handler.h"

namespace tessaly::shell {

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent) {
  connect(this, &QCheckBox::stateChanged, this, [this] { runHandler(onClick); });
}

int CheckBox::value() const {
  switch (checkState()) {
    case Qt::Unchecked:
      return kUnchecked;
    case Qt::PartiallyChecked:
      return kGrayed;
    case Qt::Checked:
      break;
  }
  return kChecked;
}

void CheckBox::setValue(int value) {
  switch (value) {
    case kUnchecked:
      setCheckState(Qt::Unchecked);
      return;
    case kChecked:
      setCheckState(Qt::Checked);
      return;
    case kGrayed:
      setCheckState(Qt::PartiallyChecked);
      return;
    default:
      // Thrown before any state change, so the box keeps its old value.
      throw InvalidPropertyValue(objectName().toStdString() + ": check box value " +
                                 std::to_string(value) + " is not 0, 1 or 2");
  }
}

void CheckBox::nextCheckState() {
  setCheckState(checkState() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
}

}  // namespace tessaly::shell
