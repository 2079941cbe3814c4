#include "slider.h"

#include <QMouseEvent>
#include <QScopedValueRollback>
#include <string>

#include "handler.h"

namespace tessaly::shell {

Slider::Slider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  // With tracking the value follows the thumb during a drag, which scroll reports; the single
  // change at the end of the drag is then ours to raise.
  setTracking(true);
  connect(this, &QAbstractSlider::valueChanged, this, &Slider::valueMoved);
  connect(this, &QAbstractSlider::sliderPressed, this, [this] { valueBeforeDrag_ = value(); });
  connect(this, &QAbstractSlider::sliderReleased, this, &Slider::dragEnded);
}

void Slider::setValue(int value) {
  if (value < minimum() || value > maximum()) {
    throw InvalidPropertyValue(objectName().toStdString() + ": slider value " +
                               std::to_string(value) + " is outside " + std::to_string(minimum()) +
                               ".." + std::to_string(maximum()));
  }
  const QScopedValueRollback assigning(assigning_, true);
  QSlider::setValue(value);
  // The change is reported now; the end of a drag under way reports only what follows it.
  if (isSliderDown()) valueBeforeDrag_ = this->value();
}

void Slider::valueMoved() {
  if (isSliderDown() && !assigning_) {
    runHandler(onScroll);
  } else {
    runHandler(onChange);
  }
}

void Slider::dragEnded() {
  if (value() != valueBeforeDrag_) runHandler(onChange);
}

void Slider::mousePressEvent(QMouseEvent* event) {
  runHandler(onMouseDown);
  QSlider::mousePressEvent(event);
  // Keep the press whatever the button, so that its release comes back here as mouse-up.
  event->accept();
}

void Slider::mouseReleaseEvent(QMouseEvent* event) {
  QSlider::mouseReleaseEvent(event);
  event->accept();
  runHandler(onMouseUp);
}

}  // namespace tessaly::shell
