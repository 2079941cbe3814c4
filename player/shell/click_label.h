// A label that reports a click (the mouse pressed and released on it with the left button).
#pragma once

#include <QLabel>
#include <functional>

namespace tessaly::shell {

class ClickLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ClickLabel(QWidget* parent = nullptr);

  std::function<void()> onClick;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool pressed_ = false;
};

}  // namespace tessaly::shell
