/*
 * Checks that XInputKeyState, when no X display can be opened, reads watched keys as up and gives
 * a reason that names the missing display.
 */
#include "xinput_key_state.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace tessaly::platform {
namespace {

// The display is taken from the environment as every X program takes it.
class DisplayVariable {
 public:
  // Saves DISPLAY before overwriting it. The destructor restores the old value, or unsets DISPLAY
  // if it had none.
  explicit DisplayVariable(const char* value) {
    if (const char* old = ::getenv("DISPLAY")) old_ = old;
    ::setenv("DISPLAY", value, 1);
  }
  ~DisplayVariable() {
    if (old_)
      ::setenv("DISPLAY", old_->c_str(), 1);
    else
      ::unsetenv("DISPLAY");
  }

 private:
  std::optional<std::string> old_;
};

TEST(XInputKeyStateTest, WithoutADisplayItSaysWhyAndReadsNoKey) {
  // Points DISPLAY at display number 65000, where no server is expected to be running.
  const DisplayVariable nowhere(":65000");
  XInputKeyState keys;
  // Watching a key must not fail even though no display is open.
  keys.watchKeys(120, 120);
  // With no display, key 120 reads as 0.
  EXPECT_EQ(keys.GetAsyncKeyState(120), 0);
  EXPECT_NE(keys.unavailableReason().find("No X display"), std::string::npos)
      << keys.unavailableReason();
}

}  // namespace
}  // namespace tessaly::platform
