// What a user does to a window on one X display, done from outside the program: find it by its
// title, read its size, click into it, photograph it, close it as a window manager would.
#pragma once

#include <sys/types.h>

#include <QPoint>
#include <QSize>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"

namespace e2e {

using WindowId = unsigned long;

class XDesktop {
 public:
  // `environment` is given to the tools run against the display, with DISPLAY added.
  XDesktop(std::string display, std::vector<std::string> environment);

  // The top-level window of process `pid` whose title is exactly `title`: a visible one, or
  // also one that is minimised.
  std::optional<WindowId> waitForWindow(pid_t pid, const std::string& title, Milliseconds limit,
                                        bool onlyVisible = true);

  std::optional<QSize> windowSize(WindowId window);

  // Waits until a window manager runs on the display.
  bool waitForWindowManager(Milliseconds limit);

  // The window that has the keyboard focus; nothing when the tool fails.
  std::optional<WindowId> focusedWindow();

  // Asks the window manager to make `window` the active window, as a click on it would.
  bool activate(WindowId window);

  // A left click at `point`, in the window's own coordinates.
  bool click(WindowId window, QPoint point);
  // The same click in two halves: pressed, and released wherever the pointer is then.
  bool press(WindowId window, QPoint point);
  bool release();

  // Key presses to the window that has the focus: named keys ("ctrl+a", "Home"), and text.
  bool keys(const std::vector<std::string>& names);
  bool type(const std::string& text);

  // Writes a PNG of the window's contents.
  bool screenshot(WindowId window, const std::string& pngPath);

  // Asks the window to close (WM_DELETE_WINDOW), as the close box of a window manager does,
  // with or without one on the display: destroying the window from outside leaves the program
  // running.
  bool requestClose(WindowId window);

  // The last tool's complaint, for messages.
  const std::string& lastError() const { return lastError_; }

 private:
  RunResult tool(const std::vector<std::string>& argv);

  std::string display_;
  std::vector<std::string> environment_;
  std::string lastError_;
};

}  // namespace e2e
