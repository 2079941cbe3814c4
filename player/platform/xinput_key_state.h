// The key state on an X display: a connection of the player's own asks the server for raw key
// and button events on the root window (XInput 2.2), which arrive whatever window has the focus
// and without taking the key from it, and keeps per virtual-key code what went down since the
// code was last asked about. GUI thread only: the connection is read when Qt sees it readable.
#pragma once

#include <QPointer>
#include <QSocketNotifier>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "key_state.h"

typedef struct _XDisplay Display;

namespace tessaly::platform {

class XInputKeyState : public KeyState {
 public:
  XInputKeyState() = default;
  ~XInputKeyState() override;
  XInputKeyState(const XInputKeyState&) = delete;
  XInputKeyState& operator=(const XInputKeyState&) = delete;

  int16_t GetAsyncKeyState(int32_t virtualKey) override;
  // Connects, so that presses count from now on.
  void watchKeys(int32_t startKey, int32_t stopKey) override;
  std::string unavailableReason() const override;

 private:
  static constexpr int kCodes = 257;  // 1..256
  static constexpr int kKeycodes = 256;
  static constexpr int kButtons = 32;

  // The connection is made on first use, so a player that never turns hot keys on never
  // opens one. Returns whether it is there.
  bool connect() const;
  bool openConnection() const;
  void readEvents() const;
  void mapKeycodes() const;
  void takeDownKeysAndButtons() const;
  void keyChanged(int keycode, bool down) const;
  void buttonChanged(int button, bool down) const;
  bool downNow(int32_t virtualKey) const;

  // Lazily made connection state; all of it is what the server has told so far.
  mutable bool tried_ = false;
  mutable std::string reason_;
  mutable Display* display_ = nullptr;
  mutable int xiOpcode_ = 0;
  // Belongs to the application, which may end before this object does.
  mutable QPointer<QSocketNotifier> notifier_;
  mutable std::array<bool, kKeycodes> keyDown_{};
  mutable std::array<bool, kButtons> buttonDown_{};
  mutable std::array<std::vector<int>, kKeycodes> codesOfKeycode_;
  mutable std::array<std::vector<int>, kCodes> keycodesOfCode_;
  mutable std::array<bool, kCodes> pressedSince_{};
};

}  // namespace tessaly::platform
