// A check box whose value is 0 (unchecked), 1 (checked) or 2 (grayed). Any change of the value,
// by the user or by code, raises the click handler once; assigning the value it already has
// raises nothing.
#pragma once

#include <QCheckBox>
#include <functional>

namespace tessaly::shell {

class CheckBox : public QCheckBox {
  Q_OBJECT
  Q_PROPERTY(int value READ value WRITE setValue)

 public:
  static constexpr int kUnchecked = 0;
  static constexpr int kChecked = 1;
  static constexpr int kGrayed = 2;

  explicit CheckBox(QWidget* parent = nullptr);

  int value() const;
  // InvalidPropertyValue for anything but 0, 1 or 2; the box then keeps its value.
  void setValue(int value);

  std::function<void()> onClick;

 protected:
  // A user's click checks an unchecked box and unchecks a checked or grayed one; only code
  // makes a box grayed.
  void nextCheckState() override;
};

}  // namespace tessaly::shell
