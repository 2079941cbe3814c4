/*
 * Tests that PlatformScope installs the services it is given and restores the previous ones when
 * it ends, nested scopes included. Also checks that the scripted message boxes and clock behave as
 * lined up.
 */
#include "platform.h"

#include <gtest/gtest.h>

#include "fake_platform.h"

namespace tessaly::platform {
namespace {

TEST(PlatformTest, ScopesPutFakesInAndTheirPredecessorsBack) {
  // Copied by value, so it still holds the real services to compare against once the scopes end.
  const Platform real = platform();
  ASSERT_NE(real.waveOut, nullptr);
  ASSERT_NE(real.clock, nullptr);
  ASSERT_NE(real.joystick, nullptr);
  {
    FakePlatform fakes;
    EXPECT_EQ(platform().waveOut, &fakes.waveOut);
    EXPECT_EQ(platform().messageBoxes, &fakes.messageBoxes);
    EXPECT_EQ(platform().joystick, &fakes.joystick);
    {
      ScriptedClock other;
      // Only clock is given, so this inner scope leaves every other service as the outer scope
      // installed it.
      PlatformScope inner({.clock = &other});
      EXPECT_EQ(platform().clock, &other);
      EXPECT_EQ(platform().waveOut, &fakes.waveOut);  // what it was not given stays
    }
    EXPECT_EQ(platform().clock, &fakes.clock);
  }
  EXPECT_EQ(platform().waveOut, real.waveOut);
  EXPECT_EQ(platform().clock, real.clock);
  EXPECT_EQ(platform().fileDialogs, real.fileDialogs);
  EXPECT_EQ(platform().joystick, real.joystick);
}

TEST(ScriptedServicesTest, MessageBoxesAnswerAsLinedUpThenWithTheDefaultButton) {
  ScriptedMessageBoxes boxes;
  boxes.answerWith(IDNO);
  EXPECT_EQ(boxes.show("a", "t", MB_YESNO), IDNO);
  // The single lined-up answer is used up by the first box; from here the default button decides:
  // DEFBUTTON2 on a yes/no box gives No, and without it the first button, Yes.
  EXPECT_EQ(boxes.show("b", "t", MB_YESNO | MB_DEFBUTTON2), IDNO);
  EXPECT_EQ(boxes.show("c", "t", MB_YESNO), IDYES);
  EXPECT_EQ(boxes.show("d", "t", MB_OK | MB_ICONINFORMATION), IDOK);
  ASSERT_EQ(boxes.shown().size(), 4u);
  EXPECT_EQ(boxes.shown()[3].text, "d");
  EXPECT_EQ(boxes.shown()[3].style, MB_OK | MB_ICONINFORMATION);
}

TEST(ScriptedServicesTest, ClockTimeOfDayWrapsAtMidnight) {
  ScriptedClock clock;
  clock.setTimeOfDay(86399.5);
  EXPECT_DOUBLE_EQ(clock.secondsSinceMidnight(), 86399.5);
  // advance counts milliseconds: 1000 ms takes 86399.5 s to 86400.5 s, which wraps to 0.5 s.
  // milliseconds() reads exactly 1000, so setting the time of day did not move it.
  clock.advance(1000);
  EXPECT_DOUBLE_EQ(clock.secondsSinceMidnight(), 0.5);
  EXPECT_EQ(clock.milliseconds(), 1000);
}

}  // namespace
}  // namespace tessaly::platform
