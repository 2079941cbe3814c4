// The keyboard (and mouse buttons) system-wide, asked by Windows virtual-key code, the code
// space the stored settings use: keys act whatever window has the keyboard focus.
#pragma once

#include <cstdint>
#include <string>

namespace tessaly::platform {

inline constexpr int16_t kKeyDownNow = INT16_MIN;        // top bit
inline constexpr int16_t kKeyPressedSinceLastQuery = 1;  // lowest bit

class KeyState {
 public:
  virtual ~KeyState() = default;
  // kKeyDownNow when the key is down now, kKeyPressedSinceLastQuery when it went down since the
  // previous query of this code (the query clears it); 0 for a code that names no key.
  virtual int16_t GetAsyncKeyState(int32_t virtualKey) = 0;
  // The start and stop keys the player listens for. A backend that can only watch keys it was
  // told of (a desktop's global shortcuts) binds these; the others need not do anything.
  virtual void watchKeys(int32_t startKey, int32_t stopKey) {
    (void)startKey;
    (void)stopKey;
  }
  // Empty while keys are seen whatever window has the focus; otherwise why not, in one plain
  // sentence the settings page can show.
  virtual std::string unavailableReason() const = 0;
};

}  // namespace tessaly::platform
