/*
 * Drives one X display from outside the program under test. Most actions run xdotool, or
 * ImageMagick's import for screenshots, through tool(), which runs them to the end with the
 * display's environment and a ten-second limit and rewrites lastError_ after every run, so it must
 * be read right after the failing call. waitForWindowManager and requestClose talk to the server
 * directly through Xlib instead. The waiting calls poll every 100 ms until their own deadline.
 */
#include "x_desktop.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string_view>
#include <thread>

namespace e2e {
namespace {

constexpr Milliseconds kToolLimit{10000};
constexpr Milliseconds kPollInterval{100};

// Xlib's own handler ends the process on any error; a window that has gone away must only fail
// the call.
bool gXError = false;
// Returning 0 lets Xlib carry on; requestClose reads the flag after XSync has brought any error
// back.
int RecordXError(Display*, XErrorEvent*) {
  gXError = true;
  return 0;
}

// xdotool matches titles as extended regular expressions.
std::string ExactTitlePattern(const std::string& title) {
  // Anchored at both ends so a longer title that merely contains this one does not match;
  // "KORVAN(tm) Tessaly" becomes "^KORVAN\(tm\) Tessaly$".
  std::string pattern = "^";
  for (const char c : title) {
    if (std::string_view(".^$|()[]{}*+?\\").find(c) != std::string_view::npos) pattern += '\\';
    pattern += c;
  }
  return pattern + "$";
}

// The value of NAME=value on a line of its own; -1 when there is none.
int ShellValue(const std::string& text, const std::string& name) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // A prefix test: "WIDTH=1024" matches the name "WIDTH", and stoi then reads 1024.
    if (line.rfind(name + "=", 0) != 0) continue;
    try {
      return std::stoi(line.substr(name.size() + 1));
    } catch (const std::exception&) {
      // The first line with the name decides; a value that is not a number gives -1 without
      // looking further.
      return -1;
    }
  }
  return -1;
}

}  // namespace

XDesktop::XDesktop(std::string display, std::vector<std::string> environment)
    : display_(std::move(display)), environment_(std::move(environment)) {
  environment_.push_back("DISPLAY=" + display_);
}

RunResult XDesktop::tool(const std::vector<std::string>& argv) {
  RunResult result = RunToEnd(argv, environment_, kToolLimit);
  // Cleared on success, so it always speaks of the latest run; every caller passes at least two
  // arguments, which the message uses.
  lastError_ = ExitedCleanly(result.status) ? std::string()
                                            : argv[0] + " " + argv[1] + ": " +
                                                  DescribeStatus(result.status) + " " + result.err;
  return result;
}

std::optional<WindowId> XDesktop::waitForWindow(pid_t pid, const std::string& title,
                                                Milliseconds limit, bool onlyVisible) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // Polled rather than --sync, which would wait without end.
    std::vector<std::string> search = {"xdotool", "search", "--all"};
    if (onlyVisible) search.push_back("--onlyvisible");
    // With --all the tool reports only windows that meet both the process and the title condition.
    search.insert(search.end(), {"--pid", std::to_string(pid), "--name", ExactTitlePattern(title)});
    const RunResult found = tool(search);
    std::istringstream ids(found.out);
    WindowId window = 0;
    // Only the first id printed is taken; output that does not parse counts as nothing found.
    if (ExitedCleanly(found.status) && ids >> window) return window;
    // The deadline is checked after the search, so even a zero limit searches once.
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(kPollInterval);
  }
}

std::optional<QSize> XDesktop::windowSize(WindowId window) {
  const RunResult geometry =
      tool({"xdotool", "getwindowgeometry", "--shell", std::to_string(window)});
  if (!ExitedCleanly(geometry.status)) return std::nullopt;
  const int width = ShellValue(geometry.out, "WIDTH");
  const int height = ShellValue(geometry.out, "HEIGHT");
  // A missing or unparsable value (-1) or a zero side both give nothing.
  if (width <= 0 || height <= 0) return std::nullopt;
  return QSize(width, height);
}

namespace {

// The atoms a root window property holds; empty when it is not set.
std::vector<Atom> RootAtoms(Display* connection, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* value = nullptr;
  std::vector<Atom> atoms;
  // At most 1024 items are read; only format-32 data is used, which Xlib hands back as longs, the
  // width of Atom.
  if (XGetWindowProperty(connection, DefaultRootWindow(connection), property, 0, 1024, False,
                         AnyPropertyType, &type, &format, &items, &after, &value) == Success &&
      value != nullptr && format == 32) {
    const auto* list = reinterpret_cast<const Atom*>(value);
    atoms.assign(list, list + items);
  }
  // Freed whenever Xlib returned data, even data of the wrong format.
  if (value) XFree(value);
  return atoms;
}

}  // namespace

bool XDesktop::waitForWindowManager(Milliseconds limit) {
  Display* connection = XOpenDisplay(display_.c_str());
  if (!connection) {
    lastError_ = "cannot open display " + display_;
    return false;
  }
  // A window manager that follows the desktop conventions names its check window on the root,
  // and lists what it supports in a property of its own, which may come a moment later: the
  // tests activate windows, so they wait for that too.
  const Atom check = XInternAtom(connection, "_NET_SUPPORTING_WM_CHECK", False);
  const Atom supported = XInternAtom(connection, "_NET_SUPPORTED", False);
  const Atom activeWindow = XInternAtom(connection, "_NET_ACTIVE_WINDOW", False);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  bool running = false;
  while (!running && std::chrono::steady_clock::now() < deadline) {
    const std::vector<Atom> features = RootAtoms(connection, supported);
    // Exactly one check window must be named, and _NET_ACTIVE_WINDOW must be among the supported
    // atoms, since activate relies on it.
    running = RootAtoms(connection, check).size() == 1 &&
              std::find(features.begin(), features.end(), activeWindow) != features.end();
    if (!running) std::this_thread::sleep_for(kPollInterval);
  }
  // The connection is closed on both outcomes before the result is reported.
  XCloseDisplay(connection);
  if (!running) lastError_ = "no window manager came up on " + display_;
  return running;
}

std::optional<WindowId> XDesktop::focusedWindow() {
  const RunResult focused = tool({"xdotool", "getwindowfocus", "-f"});
  std::istringstream id(focused.out);
  WindowId window = 0;
  // A clean exit with output that does not parse still gives nothing.
  if (ExitedCleanly(focused.status) && id >> window) return window;
  return std::nullopt;
}

bool XDesktop::activate(WindowId window) {
  // --sync waits until the window really is active, still within the tool's ten-second limit.
  return ExitedCleanly(
      tool({"xdotool", "windowactivate", "--sync", std::to_string(window)}).status);
}

bool XDesktop::click(WindowId window, QPoint point) {
  // Moving and clicking happen in one tool run, with coordinates relative to the window's corner.
  return ExitedCleanly(tool({"xdotool", "mousemove", "--window", std::to_string(window),
                             std::to_string(point.x()), std::to_string(point.y()), "click", "1"})
                           .status);
}

bool XDesktop::press(WindowId window, QPoint point) {
  return ExitedCleanly(
      tool({"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(point.x()),
            std::to_string(point.y()), "mousedown", "1"})
          .status);
}

bool XDesktop::release() {
  // Lets go of the button that press left down, at the pointer's current position.
  return ExitedCleanly(tool({"xdotool", "mouseup", "1"}).status);
}

bool XDesktop::keys(const std::vector<std::string>& names) {
  // --clearmodifiers lifts any modifier keys held at the time so they do not change the keys sent.
  std::vector<std::string> argv = {"xdotool", "key", "--clearmodifiers"};
  argv.insert(argv.end(), names.begin(), names.end());
  return ExitedCleanly(tool(argv).status);
}

bool XDesktop::type(const std::string& text) {
  return ExitedCleanly(tool({"xdotool", "type", "--clearmodifiers", text}).status);
}

bool XDesktop::screenshot(WindowId window, const std::string& pngPath) {
  // The image format follows the file name's extension, so callers pass a .png path.
  return ExitedCleanly(tool({"import", "-window", std::to_string(window), pngPath}).status);
}

bool XDesktop::requestClose(WindowId window) {
  Display* connection = XOpenDisplay(display_.c_str());
  if (!connection) {
    lastError_ = "cannot open display " + display_;
    return false;
  }
  // The flag is reset and Xlib's handler swapped before sending, because a vanished window reports
  // its error asynchronously.
  gXError = false;
  const auto previousHandler = XSetErrorHandler(RecordXError);
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = window;
  message.xclient.message_type = XInternAtom(connection, "WM_PROTOCOLS", False);
  message.xclient.format = 32;
  // The first data word names the protocol being invoked, the second carries the timestamp.
  message.xclient.data.l[0] = static_cast<long>(XInternAtom(connection, "WM_DELETE_WINDOW", False));
  message.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window, which is the
  // program, not the window manager.
  bool sent = XSendEvent(connection, window, False, NoEventMask, &message) != 0;
  XSync(connection, False);
  // XSync above has made the server answer, so any error for this send has reached RecordXError by
  // now.
  sent = sent && !gXError;
  XCloseDisplay(connection);
  // Restored only after closing, so errors raised while closing still land in RecordXError.
  XSetErrorHandler(previousHandler);
  if (!sent) lastError_ = "the close message could not be sent to window " + std::to_string(window);
  return sent;
}

}  // namespace e2e
