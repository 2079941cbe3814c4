// The window's place and size as the settings keep them: twips, 1/1440 inch, so a stored
// place means the same on screens of different density.
#pragma once

#include <optional>

class QWidget;

namespace tessaly {

enum class WindowEdge { kTop, kLeft, kWidth, kHeight };

// The edge in twips at the screen's logical density.
float WindowTwips(const QWidget& window, WindowEdge edge);
// Moves or resizes the window along one edge. False, with the window as it was, for a value
// that is no number of pixels.
bool SetWindowTwips(QWidget& window, WindowEdge edge, float twips);

// A window that no screen shows any of is put back at the top-left corner of the primary
// screen's free area, so a place stored with a screen since unplugged cannot lose the window.
// A window larger than the free area of its screen (a small screen, a large scale factor) is
// made to fit it, and then lies wholly inside it: its pages scroll instead of being cut off.
void KeepWindowOnScreen(QWidget& window);

}  // namespace tessaly
