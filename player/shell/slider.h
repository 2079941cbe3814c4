// A horizontal track bar with separate events for mouse-down, scroll, change and mouse-up:
// - mouse-down: any mouse button pressed anywhere on the slider, before the slider reacts;
// - scroll: the value moves while the user drags the thumb;
// - change: the value was changed by code, the keyboard, a click on the track, or by a drag,
//   once at its end when the value then differs from the value before the drag;
// - mouse-up: the mouse button is released, after the change that ends a drag.
#pragma once

#include <QSlider>
#include <functional>

namespace tessaly::shell {

class Slider : public QSlider {
  Q_OBJECT

 public:
  explicit Slider(QWidget* parent = nullptr);

  // Assigning a different value raises change (never scroll, even during a drag); the same
  // value raises nothing. A value outside minimum..maximum raises InvalidPropertyValue and
  // leaves the slider as it was. Hides QAbstractSlider::setValue, which clamps instead.
  void setValue(int value);

  std::function<void()> onMouseDown;
  std::function<void()> onScroll;
  std::function<void()> onChange;
  std::function<void()> onMouseUp;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void valueMoved();
  void dragEnded();

  bool assigning_ = false;
  int valueBeforeDrag_ = 0;
};

}  // namespace tessaly::shell
