// A plain window of another program on the display, standing in for the typist's editor: it
// takes the keyboard focus whenever its window manager gives it.
#pragma once

#include <string>

#include "x_desktop.h"

typedef struct _XDisplay Display;

namespace e2e {

class OtherWindow {
 public:
  // Shows the window on `display`; throws when the display cannot be reached.
  OtherWindow(const std::string& display, const std::string& title);
  ~OtherWindow();
  OtherWindow(const OtherWindow&) = delete;
  OtherWindow& operator=(const OtherWindow&) = delete;

  WindowId id() const { return window_; }

 private:
  Display* connection_;
  WindowId window_ = 0;
};

}  // namespace e2e
