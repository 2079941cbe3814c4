// The key state of the desktop the player runs on: a Wayland desktop's global shortcuts through
// its portal, else the X server's raw key events. Chosen on first use, when the application and
// its session bus are there.
#pragma once

#include <memory>

#include "key_state.h"

namespace tessaly::platform {

class DesktopKeyState : public KeyState {
 public:
  int16_t GetAsyncKeyState(int32_t virtualKey) override;
  void watchKeys(int32_t startKey, int32_t stopKey) override;
  std::string unavailableReason() const override;

 private:
  KeyState& chosen() const;

  mutable std::unique_ptr<KeyState> chosen_;
};

}  // namespace tessaly::platform
