/*
 * Shows the busy pointer as one application-wide override cursor, set on entering busy and
 * restored on leaving it.
 */
#include "qt_mouse_pointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace tessaly::platform {

void QtMousePointer::setShape(PointerShape shape) {
  if (shape == shape_) return;
  if (shape == PointerShape::kBusy) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QGuiApplication::restoreOverrideCursor();
  }
  shape_ = shape;
}

}  // namespace tessaly::platform
