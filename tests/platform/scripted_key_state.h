// Keys worked by the test: a tap (down and up again before the next query), a key held down,
// and its release; the codes the player asked to be watched; a reason to be unavailable.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "key_state.h"

namespace tessaly::platform {

class ScriptedKeyState : public KeyState {
 public:
  void press(int32_t code) { pressed_.at(index(code)) = true; }
  void hold(int32_t code) {
    press(code);
    down_.at(index(code)) = true;
  }
  void release(int32_t code) { down_.at(index(code)) = false; }
  void setUnavailable(std::string reason) { reason_ = std::move(reason); }
  // Every watchKeys call so far: start and stop code.
  const std::vector<std::pair<int32_t, int32_t>>& watched() const { return watched_; }

  int16_t GetAsyncKeyState(int32_t code) override {
    if (code < 1 || code > kHighest) return 0;
    const size_t i = index(code);
    int16_t state = down_[i] ? kKeyDownNow : 0;
    if (pressed_[i]) state = static_cast<int16_t>(state | kKeyPressedSinceLastQuery);
    pressed_[i] = false;
    return state;
  }
  void watchKeys(int32_t startKey, int32_t stopKey) override {
    watched_.emplace_back(startKey, stopKey);
  }
  std::string unavailableReason() const override { return reason_; }

 private:
  static constexpr int32_t kHighest = 256;
  static size_t index(int32_t code) { return static_cast<size_t>(code); }

  std::array<bool, kHighest + 1> down_{};
  std::array<bool, kHighest + 1> pressed_{};
  std::vector<std::pair<int32_t, int32_t>> watched_;
  std::string reason_;
};

}  // namespace tessaly::platform
