#include "command_button.h"

#include <QMouseEvent>

#include "handler.h"

namespace tessaly::shell {

CommandButton::CommandButton(QWidget* parent) : QPushButton(parent) {
  connect(this, &QAbstractButton::clicked, this, [this] { runHandler(onClick); });
}

void CommandButton::press() {
  if (isEnabled()) runHandler(onClick);
}

void CommandButton::mousePressEvent(QMouseEvent* event) {
  if (auto handler = onMouseDown; handler && !handler()) {
    // The press is spent here: nothing else gets it, and without a press no click follows.
    event->accept();
    return;
  }
  QPushButton::mousePressEvent(event);
}

}  // namespace tessaly::shell
