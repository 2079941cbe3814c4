/*
 * Maps the selection, given as start and length, onto QLineEdit's cursor and selection calls.
 * Assigned values are held to the text's length, and text changes and focus gains inside the
 * window go to the handler slots.
 */
#include "text_box.h"

#include <QFocusEvent>
#include <algorithm>
#include <string>

#include "handler.h"

namespace tessaly::shell {
namespace {

int heldToText(const TextBox& box, int value, const char* what) {
  if (value < 0) {
    throw InvalidPropertyValue(box.objectName().toStdString() + ": " + what + " " +
                               std::to_string(value) + " is negative");
  }
  // For example, with the text "abc" a value of 9 becomes 3, the end of the text.
  return std::min(value, static_cast<int>(box.text().size()));
}

}  // namespace

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textChanged, this, [this] { runHandler(onChange); });
}

int TextBox::selStart() const {
  return hasSelectedText() ? selectionStart() : cursorPosition();
}

int TextBox::selLength() const {
  return hasSelectedText() ? selectionLength() : 0;
}

void TextBox::setSelStart(int start) {
  setCursorPosition(heldToText(*this, start, "SelStart"));
}

void TextBox::setSelLength(int length) {
  const int start = selStart();
  // The length is cut so the selection stops at the text's end. On "abcdef" with start 4, a length
  // of 5 gives 6 - 4 = 2 characters.
  const int available = static_cast<int>(text().size()) - start;
  setSelection(start, std::min(heldToText(*this, length, "SelLength"), available));
}

void TextBox::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
    runHandler(onGotFocus);
  }
}

}  // namespace tessaly::shell
