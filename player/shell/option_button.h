// An option button of a group (the option buttons sharing a parent or a button group): selecting
// one deselects the others. Becoming selected, by the user or by code, raises the click handler
// once; deselection raises nothing, and neither does assigning the value the button already has.
#pragma once

#include <QRadioButton>
#include <functional>

namespace tessaly::shell {

class OptionButton : public QRadioButton {
  Q_OBJECT
  Q_PROPERTY(bool value READ value WRITE setValue)

 public:
  explicit OptionButton(QWidget* parent = nullptr);

  bool value() const { return isChecked(); }
  // true selects this button and deselects the rest of its group; false deselects it, which
  // can leave the group with none selected.
  void setValue(bool value);

  std::function<void()> onClick;
};

}  // namespace tessaly::shell
