/*
 * Opens its own X connection and creates, names and maps a 400x300 top-level window, syncing so
 * the server has it before the constructor returns; the destructor destroys the window and closes
 * that connection.
 */
#include "other_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdexcept>

namespace e2e {

OtherWindow::OtherWindow(const std::string& display, const std::string& title)
    : connection_(XOpenDisplay(display.c_str())) {
  if (!connection_) throw std::runtime_error("cannot open display " + display);
  const int screen = DefaultScreen(connection_);
  window_ = XCreateSimpleWindow(connection_, RootWindow(connection_, screen), 0, 0, 400, 300, 1,
                                BlackPixel(connection_, screen), WhitePixel(connection_, screen));
  XStoreName(connection_, window_, title.c_str());
  XWMHints hints{};
  // The input hint tells a window manager that this window accepts the keyboard focus.
  hints.flags = InputHint;
  hints.input = True;
  XSetWMHints(connection_, window_, &hints);
  XClassHint names{const_cast<char*>("editor"), const_cast<char*>("Editor")};
  XSetClassHint(connection_, window_, &names);
  XMapWindow(connection_, window_);
  XSync(connection_, False);
}

OtherWindow::~OtherWindow() {
  XDestroyWindow(connection_, window_);
  XCloseDisplay(connection_);
}

}  // namespace e2e
