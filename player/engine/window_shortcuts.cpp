// Keys for a person at the window: Ctrl with the first letter of each transport command, and
// Ctrl+O for the File button. They act only while the window has the focus, and none of them is
// a key a text box needs. Each button's tool tip shows its key.
#include <QKeySequence>
#include <QShortcut>

#include "form1.h"
#include "player.h"

namespace tessaly {
namespace {

// The designed tip with the key added; a button without a tip is named by its caption.
QString ToolTipWithKey(const shell::CommandButton& button, const QKeySequence& keys) {
  const QString tip = button.toolTip().isEmpty() ? " " + button.text() + " " : button.toolTip();
  return tip + "(" + keys.toString(QKeySequence::NativeText) + ") ";
}

}  // namespace

void Player::installWindowShortcuts() {
  shell::Form1& form = Form1();
  const struct {
    shell::CommandButton* button;
    Qt::Key key;
  } shortcuts[] = {{form.Command3, Qt::Key_P},
                   {form.Command4, Qt::Key_S},
                   {&form.Command5(0), Qt::Key_R},
                   {&form.Command5(1), Qt::Key_F},
                   {&form.Command6(0), Qt::Key_O}};
  for (const auto& [button, key] : shortcuts) {
    const QKeySequence keys(Qt::CTRL | key);
    auto* shortcut = new QShortcut(keys, &form);
    // A letter's key code is its capital's character code.
    const auto virtualKey = static_cast<int32_t>(key);
    QObject::connect(shortcut, &QShortcut::activated, &form, [this, button, virtualKey] {
      // The hot-key poll sees the same key go down: it acts for both.
      if (hotKeys.ActsOn(virtualKey)) return;
      // The keyboard at the window is held to the mouse's rules (pedal mode refuses Play).
      if (button->onMouseDown && !button->onMouseDown()) return;
      button->press();
    });
    button->setToolTip(ToolTipWithKey(*button, keys));
  }
}

}  // namespace tessaly
