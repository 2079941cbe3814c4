// A one-line text box. Any change of its text, typed or assigned in code, raises the change
// handler; assigning the text it already holds raises nothing (QLineEdit::setText keeps that
// rule). Got-focus is raised when the box takes the focus inside the window, not when the
// window as a whole is activated again.
#pragma once

#include <QLineEdit>
#include <functional>

namespace tessaly::shell {

class TextBox : public QLineEdit {
  Q_OBJECT

 public:
  explicit TextBox(QWidget* parent = nullptr);

  // The selection as start and length, in characters. Setting the start puts the caret there
  // and selects nothing; setting the length then selects that many characters from the start.
  // Both are held to the text; a negative value raises InvalidPropertyValue.
  int selStart() const;
  int selLength() const;
  void setSelStart(int start);
  void setSelLength(int length);

  std::function<void()> onChange;
  std::function<void()> onGotFocus;

 protected:
  void focusInEvent(QFocusEvent* event) override;
};

}  // namespace tessaly::shell
