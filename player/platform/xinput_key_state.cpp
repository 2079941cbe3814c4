/*
 * Tracks which keys and mouse buttons are down on an X display through a private connection that
 * receives raw XInput 2.2 events from the root window. connect() opens that connection once, on
 * first use. openConnection selects the events, maps codes to keycodes for the current layout and
 * records what is already held. readEvents then updates keyDown_, buttonDown_ and pressedSince_,
 * either when the socket notifier fires or at the start of each GetAsyncKeyState. A query combines
 * the down state with the pressed-since flag and clears the flag, so each press is reported once
 * per code.
 */
#include "xinput_key_state.h"

#include <QCoreApplication>

#include "virtual_key_table.h"

// Last: Xlib's macros (None, Bool, KeyPress) would break Qt's headers.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace tessaly::platform {

// The guarded pointer reads null once the application has deleted the notifier, and deleting null
// does nothing. The notifier goes before the display whose socket it watches is closed.
XInputKeyState::~XInputKeyState() {
  delete notifier_.data();
  if (display_) XCloseDisplay(display_);
}

// Tries only once. A failure leaves display_ null and reason_ set, so later calls return false at
// once. A display that opened but lacks XInput is closed here.
bool XInputKeyState::connect() const {
  if (!tried_) {
    tried_ = true;
    if (!openConnection() && display_) {
      XCloseDisplay(display_);
      display_ = nullptr;
    }
  }
  return display_ != nullptr;
}

// Asks for version 2.2; the server answers with the version it supports. A reply of 2.1 fails the
// minor check and leaves reason_ set.
bool XInputKeyState::openConnection() const {
  display_ = XOpenDisplay(nullptr);
  if (!display_) {
    reason_ =
        "No X display could be reached, so hot keys cannot be seen while another window has "
        "the keyboard.";
    return false;
  }
  int event = 0;
  int error = 0;
  int major = 2;
  int minor = 2;
  if (!XQueryExtension(display_, "XInputExtension", &xiOpcode_, &event, &error) ||
      XIQueryVersion(display_, &major, &minor) != Success || major < 2 ||
      (major == 2 && minor < 2)) {
    reason_ =
        "The X display does not offer XInput 2.2, so hot keys cannot be seen while another "
        "window has the keyboard.";
    return false;
  }
  std::array<unsigned char, XIMaskLen(XI_LASTEVENT)> bits{};
  XISetMask(bits.data(), XI_RawKeyPress);
  XISetMask(bits.data(), XI_RawKeyRelease);
  XISetMask(bits.data(), XI_RawButtonPress);
  XISetMask(bits.data(), XI_RawButtonRelease);
  // The master devices only: each of their slaves' events would otherwise come twice.
  XIEventMask mask{XIAllMasterDevices, static_cast<int>(bits.size()), bits.data()};
  // The events are selected before the held keys are read, so a change made after that read still
  // arrives as an event.
  XISelectEvents(display_, DefaultRootWindow(display_), &mask, 1);
  mapKeycodes();
  takeDownKeysAndButtons();
  XFlush(display_);
  // Without an application nothing wakes us: the events are then read at each query.
  if (QCoreApplication* application = QCoreApplication::instance()) {
    notifier_ = new QSocketNotifier(ConnectionNumber(display_), QSocketNotifier::Read, application);
    QObject::connect(notifier_, &QSocketNotifier::activated, [this] { readEvents(); });
  }
  return true;
}

// Which keyboard keys each code names on the layout in use now.
void XInputKeyState::mapKeycodes() const {
  // A keysym with no keycode on this layout is skipped. One keycode may serve several codes, and
  // one code several keycodes.
  for (auto& codes : codesOfKeycode_) codes.clear();
  for (int code = 1; code < kCodes; ++code) {
    keycodesOfCode_[static_cast<size_t>(code)].clear();
    for (const unsigned long keysym : KeysymsForVirtualKey(code)) {
      if (keysym == 0) continue;
      const int keycode = XKeysymToKeycode(display_, keysym);
      if (keycode == 0) continue;
      keycodesOfCode_[static_cast<size_t>(code)].push_back(keycode);
      codesOfKeycode_[static_cast<size_t>(keycode)].push_back(code);
    }
  }
}

// Keys and buttons already held when the connection was made: the events say only what
// changes afterwards.
void XInputKeyState::takeDownKeysAndButtons() const {
  // XQueryKeymap fills one bit per keycode 0..255; keycode 38, for example, is bit 6 of byte 4.
  std::array<char, 32> keys{};
  XQueryKeymap(display_, keys.data());
  for (int keycode = 0; keycode < kKeycodes; ++keycode)
    keyDown_[static_cast<size_t>(keycode)] =
        (keys[static_cast<size_t>(keycode / 8)] >> (keycode % 8)) & 1;
  Window root = 0;
  Window child = 0;
  int rootX = 0;
  int rootY = 0;
  int x = 0;
  int y = 0;
  unsigned int buttons = 0;
  XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &rootX, &rootY, &x, &y,
                &buttons);
  // Only buttons 1 to 5 are read from the pointer mask; higher buttons start as up.
  const unsigned int masks[] = {Button1Mask, Button2Mask, Button3Mask, Button4Mask, Button5Mask};
  for (int button = 1; button <= 5; ++button)
    buttonDown_[static_cast<size_t>(button)] = (buttons & masks[button - 1]) != 0;
}

// Everything the server has sent, including events Xlib has already queued while waiting for
// a reply, which leave nothing on the socket to wake the notifier.
void XInputKeyState::readEvents() const {
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    // A layout change refreshes Xlib's keyboard map before both code maps are rebuilt from it.
    if (event.type == MappingNotify) {
      XRefreshKeyboardMapping(&event.xmapping);
      mapKeycodes();
      continue;
    }
    XGenericEventCookie& cookie = event.xcookie;
    // Events whose data cannot be fetched are skipped; XFreeEventData is only reached for data
    // that was fetched.
    if (cookie.type != GenericEvent || cookie.extension != xiOpcode_ ||
        !XGetEventData(display_, &cookie))
      continue;
    const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
    switch (cookie.evtype) {
      case XI_RawKeyPress:
        keyChanged(raw->detail, true);
        break;
      case XI_RawKeyRelease:
        keyChanged(raw->detail, false);
        break;
      case XI_RawButtonPress:
        buttonChanged(raw->detail, true);
        break;
      case XI_RawButtonRelease:
        buttonChanged(raw->detail, false);
        break;
      default:
        break;
    }
    XFreeEventData(display_, &cookie);
  }
}

// A release only clears the down state, so a press stays counted until the code is queried.
void XInputKeyState::keyChanged(int keycode, bool down) const {
  if (keycode < 0 || keycode >= kKeycodes) return;
  keyDown_[static_cast<size_t>(keycode)] = down;
  if (!down) return;
  for (const int code : codesOfKeycode_[static_cast<size_t>(keycode)])
    pressedSince_[static_cast<size_t>(code)] = true;
}

void XInputKeyState::buttonChanged(int button, bool down) const {
  if (button < 0 || button >= kButtons) return;
  buttonDown_[static_cast<size_t>(button)] = down;
  if (!down) return;
  for (int code = 1; code < kCodes; ++code)
    if (MouseButtonForVirtualKey(code) == static_cast<unsigned>(button))
      pressedSince_[static_cast<size_t>(code)] = true;
}

// Codes that name a mouse button read the button state. A keyboard code is down when any of its
// keycodes is down.
bool XInputKeyState::downNow(int32_t virtualKey) const {
  if (const unsigned button = MouseButtonForVirtualKey(virtualKey)) return buttonDown_[button];
  for (const int keycode : keycodesOfCode_[static_cast<size_t>(virtualKey)])
    if (keyDown_[static_cast<size_t>(keycode)]) return true;
  return false;
}

// A key pressed and released between two queries returns only kKeyPressedSinceLastQuery; the next
// query returns 0.
int16_t XInputKeyState::GetAsyncKeyState(int32_t virtualKey) {
  if (virtualKey < 1 || virtualKey >= kCodes || !connect()) return 0;
  readEvents();
  const auto code = static_cast<size_t>(virtualKey);
  int16_t state = downNow(virtualKey) ? kKeyDownNow : 0;
  if (pressedSince_[code]) state = static_cast<int16_t>(state | kKeyPressedSinceLastQuery);
  pressedSince_[code] = false;
  return state;
}

// The key range is not used: connecting alone makes every press count from now on.
void XInputKeyState::watchKeys(int32_t, int32_t) {
  connect();
}

// reason_ stays empty when the connection was made.
std::string XInputKeyState::unavailableReason() const {
  connect();
  return reason_;
}

}  // namespace tessaly::platform
