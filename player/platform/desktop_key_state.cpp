#include "desktop_key_state.h"

#include <cstdlib>

#include "portal_key_state.h"
#include "xinput_key_state.h"

namespace tessaly::platform {

// On Wayland an X server, where there is one, sees only the keys typed into X programs: the
// portal is the one way to hear the keys whatever window has the focus.
KeyState& DesktopKeyState::chosen() const {
  if (!chosen_) {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland != nullptr && *wayland != '\0')
      chosen_ = MakePortalKeyState();
    else
      chosen_ = std::make_unique<XInputKeyState>();
  }
  return *chosen_;
}

int16_t DesktopKeyState::GetAsyncKeyState(int32_t virtualKey) {
  return chosen().GetAsyncKeyState(virtualKey);
}

void DesktopKeyState::watchKeys(int32_t startKey, int32_t stopKey) {
  chosen().watchKeys(startKey, stopKey);
}

std::string DesktopKeyState::unavailableReason() const {
  return chosen().unavailableReason();
}

}  // namespace tessaly::platform
