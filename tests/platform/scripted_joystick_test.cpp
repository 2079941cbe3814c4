/*
 * Checks the scripted joystick's answers to position and capability queries. The first test covers
 * plugged, unplugged, never-plugged, out-of-range and driverless devices, and shows that a failed
 * read leaves the caller's record unchanged. The second shows that only the fields named by the
 * request flags are filled. The third shows that the capability record gets the device name cut to
 * fit, the ids, and the button count capped at one button word.
 */
#include "scripted_joystick.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tessaly::platform {
namespace {

// Only the size and flags are set and every other field starts at zero, so a zero left after a
// query shows the field was not written.
JoyInfoEx request(std::uint32_t flags) {
  return {.dwSize = kJoyInfoExSize, .dwFlags = flags};
}

TEST(ScriptedJoystickTest, AnswersForEachDeviceStateAndLeavesTheRecordOnFailure) {
  ScriptedJoystick joystick;
  joystick.plug(0);
  // plug returns the device's state by reference, so buttons are set in place; 0b101 has two bits
  // set, which is the button number expected below.
  joystick.plug(1).buttons = 0b101;
  joystick.plug(2);
  // Device 2 has been plugged and is now unplugged, so it answers JOYERR_UNPLUGGED, while the
  // never-plugged device 3 answers JOYERR_PARMS.
  joystick.unplug(2);

  JoyInfoEx info = request(JOY_RETURNALL);
  ASSERT_EQ(joystick.getPosEx(1, &info), JOYERR_NOERROR);
  EXPECT_EQ(info.dwButtons, 0b101u);
  EXPECT_EQ(info.dwButtonNumber, 2u);
  EXPECT_EQ(info.dwPOV, JOY_POVCENTERED);

  info = request(JOY_RETURNALL);
  // This sentinel proves that none of the failing reads below write into the record.
  info.dwButtons = 0xDEAD;
  EXPECT_EQ(joystick.getPosEx(2, &info), JOYERR_UNPLUGGED);
  EXPECT_EQ(joystick.getPosEx(3, &info), JOYERR_PARMS);
  EXPECT_EQ(joystick.getPosEx(kJoystickIds, &info), JOYERR_PARMS);
  EXPECT_EQ(info.dwButtons, 0xDEADu);

  joystick.setNoDriver(true);
  EXPECT_EQ(joystick.getPosEx(0, &info), MMSYSERR_NODRIVER);
  // Five reads were made, to ids 1, 2, 3, kJoystickIds and 0, so failed reads are counted too.
  EXPECT_EQ(joystick.positionReads(), 5);
}

TEST(ScriptedJoystickTest, FillsOnlyWhatTheFlagsAskFor) {
  ScriptedJoystick joystick;
  joystick.plug(0).buttons = 0b11;
  JoyInfoEx axesOnly = request(JOY_RETURNX | JOY_RETURNY);
  ASSERT_EQ(joystick.getPosEx(0, &axesOnly), JOYERR_NOERROR);
  EXPECT_EQ(axesOnly.dwButtons, 0u);
  EXPECT_EQ(axesOnly.dwPOV, 0u);
  JoyInfoEx buttons = request(JOY_RETURNBUTTONS);
  ASSERT_EQ(joystick.getPosEx(0, &buttons), JOYERR_NOERROR);
  EXPECT_EQ(buttons.dwButtons, 0b11u);
  EXPECT_EQ(buttons.dwPOV, 0u);
}

TEST(ScriptedJoystickTest, CapsCarryNameIdsAndButtonCount) {
  ScriptedJoystick joystick;
  // 30 bytes of ASCII, then a two-byte character that would end past the 31 that fit.
  joystick.plug(0, {std::string(30, 'x') + "\xC3\xA9" + "tail", 0x0911, 0x1844, 40});
  JoyCaps caps;
  // Filling the name with 'Z' shows whether the copied name is terminated rather than running into
  // leftovers.
  std::memset(caps.szPname, 'Z', sizeof caps.szPname);
  // Seven axes are set beforehand so the zero expected later proves the record was overwritten.
  caps.wNumAxes = 7;
  ASSERT_EQ(joystick.getDevCaps(0, &caps, sizeof caps), JOYERR_NOERROR);
  EXPECT_EQ(std::string(caps.szPname), std::string(30, 'x'));
  EXPECT_EQ(caps.wMid, 0x0911);
  EXPECT_EQ(caps.wPid, 0x1844);
  EXPECT_EQ(caps.wNumButtons, 32u);  // no more fit in a button word
  EXPECT_EQ(caps.wNumAxes, 0u);

  joystick.plug(1, {"Footpedal", 0, 0, 3});
  ASSERT_EQ(joystick.getDevCaps(1, &caps, sizeof caps), JOYERR_NOERROR);
  EXPECT_STREQ(caps.szPname, "Footpedal");
  EXPECT_EQ(caps.wNumButtons, 3u);
  // A record size one byte short is refused.
  EXPECT_EQ(joystick.getDevCaps(1, &caps, sizeof caps - 1), JOYERR_PARMS);
  EXPECT_EQ(joystick.getDevCaps(1, nullptr, sizeof caps), JOYERR_PARMS);
  EXPECT_EQ(joystick.getDevCaps(2, &caps, sizeof caps), JOYERR_PARMS);
}

}  // namespace
}  // namespace tessaly::platform
