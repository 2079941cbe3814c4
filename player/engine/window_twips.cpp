/*
 * Converts a window's place and size between pixels and twips, and keeps the window visible. The
 * read and the write both choose the axis through IsVertical, so top and height use the vertical
 * logical density and left and width the horizontal one. KeepWindowOnScreen picks the screen
 * showing most of the window, falls back to the primary screen, then shrinks the window and moves
 * it inside that screen's free area.
 */
#include "window_twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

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

// kHeight leaves the switch for the final return, so any edge value outside the four cases also
// gives the height.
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

// The screen that shows the largest part of the place, or none when no screen shows any.
const QScreen* ScreenShowing(const QRect& place) {
  const QScreen* best = nullptr;
  // Starting at zero means a screen with no overlap is never chosen. On a tie, the earlier screen
  // in the list wins.
  qint64 bestArea = 0;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect shown = screen->availableGeometry().intersected(place);
    const qint64 area = qint64{shown.width()} * shown.height();
    if (area > bestArea) {
      best = screen;
      bestArea = area;
    }
  }
  return best;
}

}  // namespace

float WindowTwips(const QWidget& window, WindowEdge edge) {
  // For example, a width of 800 pixels at 96 dots per inch gives 800 * 1440 / 96 = 12000 twips.
  return static_cast<float>(Pixels(window, edge) * kTwipsPerInch / DotsPerInch(window, edge));
}

bool SetWindowTwips(QWidget& window, WindowEdge edge, float twips) {
  // For example, 12000 twips at 120 dots per inch gives 1500 pixels.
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
  const QScreen* screen = ScreenShowing(QRect(window.pos(), window.size()));
  if (screen == nullptr) {
    screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    window.move(screen->availableGeometry().topLeft());
  }
  // The frame is known only once a window manager has framed the window; before that it counts
  // as nothing and the window manager keeps the frame on the screen.
  const QRect room = screen->availableGeometry();
  // The frame's extra size is taken off the room, so the framed window fits and not just its
  // client area.
  const QSize frame = window.frameGeometry().size() - window.size();
  const QSize fitted = window.size().boundedTo(room.size() - frame);
  // A window that already fits keeps its place, even if part of it lies beyond an edge.
  if (fitted == window.size()) return;
  window.resize(fitted);
  // QRect's right() is inclusive. With a room starting at 0 that is 1920 wide, right() is 1919, so
  // the largest x is 1920 minus the fitted width.
  const QPoint inside(std::clamp(window.x(), room.left(), room.right() + 1 - fitted.width()),
                      std::clamp(window.y(), room.top(), room.bottom() + 1 - fitted.height()));
  window.move(inside);
}

}  // namespace tessaly
