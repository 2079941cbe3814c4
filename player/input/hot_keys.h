// Hot keys: two keyboard keys (Windows virtual-key codes in the settings page's Start and Stop
// boxes) press Play and Stop from the 100 ms poll, whatever window has the keyboard. One code in
// both boxes makes the key toggle. They are read from the system-wide key state, not from the
// window's key events.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

namespace tessaly {

namespace platform {
class KeyState;
}
namespace shell {
class TextBox;
}
class Player;

class HotKeys {
 public:
  explicit HotKeys(Player& player) : player_(player) {}

  // The hot-key step of the poll tick, when hot keys are on and pedal mode is not armed.
  void Step();
  // Reads every code once, so that a key pressed while nobody polled does not act later.
  void FlushKeyStates();
  // Opening a file with hot keys on: the stale presses go and polling may start.
  void PrepareForPolling();
  // "Hot Keys": switching them on switches the foot pedal off.
  void Check3_Click();
  // "Set": captures the start key and then the stop key from what is pressed meanwhile.
  void Command11_Click();
  // True while the poll acts on `virtualKey`: a key the window also knows then acts once, here.
  bool ActsOn(int32_t virtualKey) const;

  void InstallHotKeyHandlers();

 private:
  // The box's code as the key-state query takes it; nothing for a number beyond 32 bits.
  std::optional<int32_t> codeIn(const shell::TextBox& box) const;
  bool pressed(std::optional<int32_t> code);
  void capture(shell::TextBox& box);
  bool ask(const char* title, const char* firstLine);
  // Tells the key state which codes matter, when they have changed since it was last told.
  void watchCodes();
  // Says once per run why hot keys cannot work here, if they cannot.
  void explainIfUnavailable();
  platform::KeyState* keys() const;

  Player& player_;
  std::optional<std::pair<int32_t, int32_t>> watched_;
  bool explained_ = false;
};

}  // namespace tessaly
