#include "window_twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "number_text.h"

namespace tessaly {
namespace {

constexpr double kTwipsPerInch = 1440;

bool IsVertical(WindowEdge edge) {
  return edge == WindowEdge::kTop || edge == WindowEdge::kHeight;
}

double DotsPerInch(const QWidget& window, WindowEdge edge) {
  return IsVertical(edge) ? window.logicalDpiY() : window.logicalDpiX();
}

int Pixels(const QWidget& window, WindowEdge edge) {
  switch (edge) {
    case WindowEdge::kTop:
      return window.pos().y();
    case WindowEdge::kLeft:
      return window.pos().x();
    case WindowEdge::kWidth:
      return window.width();
    case WindowEdge::kHeight:
      break;
  }
  return window.height();
}

}  // namespace

float WindowTwips(const QWidget& window, WindowEdge edge) {
  return static_cast<float>(Pixels(window, edge) * kTwipsPerInch / DotsPerInch(window, edge));
}

bool SetWindowTwips(QWidget& window, WindowEdge edge, float twips) {
  const std::optional<int32_t> pixels =
      RoundToInt32(static_cast<double>(twips) * DotsPerInch(window, edge) / kTwipsPerInch);
  if (!pixels) return false;
  switch (edge) {
    case WindowEdge::kTop:
      window.move(window.pos().x(), *pixels);
      break;
    case WindowEdge::kLeft:
      window.move(*pixels, window.pos().y());
      break;
    case WindowEdge::kWidth:
      window.resize(*pixels, window.height());
      break;
    case WindowEdge::kHeight:
      window.resize(window.width(), *pixels);
      break;
  }
  return true;
}

void KeepWindowOnScreen(QWidget& window) {
  const QRect place(window.pos(), window.size());
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen->availableGeometry().intersects(place)) return;
  if (const QScreen* primary = QGuiApplication::primaryScreen())
    window.move(primary->availableGeometry().topLeft());
}

}  // namespace tessaly
