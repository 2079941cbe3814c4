/*
 * Counts a click only when the left button is pressed and released inside the label.
 */
#include "click_label.h"

#include <QMouseEvent>

#include "handler.h"

namespace tessaly::shell {

ClickLabel::ClickLabel(QWidget* parent) : QLabel(parent) {}

void ClickLabel::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  // A release outside the label, or a press by another button, gives no click.
  const bool click =
      pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  event->accept();
  if (click) runHandler(onClick);
}

}  // namespace tessaly::shell
