// A command button with the player's press rules: pressing it in code runs its click handler at
// once, inside the caller, exactly as a mouse click does; a disabled button ignores both.
#pragma once

#include <QPushButton>
#include <functional>

namespace tessaly::shell {

class CommandButton : public QPushButton {
  Q_OBJECT

 public:
  explicit CommandButton(QWidget* parent = nullptr);

  // Setting the button's value to true in code: runs the click handler when the button is
  // enabled, and does nothing otherwise.
  void press();

  // Raised by a click: a mouse click, the keyboard, or press().
  std::function<void()> onClick;
  // Raised when a mouse button goes down on the button, before the button reacts. Returning
  // false takes the press away: the button does not go down and no click follows. A handler
  // that shows a modal box returns false, since the box has taken the mouse. Unset: the press
  // goes on.
  std::function<bool()> onMouseDown;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace tessaly::shell
