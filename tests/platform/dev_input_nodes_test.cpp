#include "dev_input_nodes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "evdev_joystick.h"
#include "scripted_services.h"
#include "temp_folder.h"

namespace tessaly::platform {
namespace {

// No input device can be made here, but /dev/null is a character device that is no input
// device, which is what a node that goes through every step but the last looks like.
TEST(DevInputNodesTest, ListsEventCharacterDevicesAndRefusesWhatIsNoInputDevice) {
  testing_support::TempFolder folder;
  std::filesystem::create_symlink("/dev/null", folder.path() / "event3");
  std::filesystem::create_symlink("/dev/null", folder.path() / "mouse0");
  std::filesystem::create_symlink("/dev/null", folder.path() / "event");
  std::ofstream(folder.file("event4")) << "not a device";

  DevInputNodes nodes(folder.path().string(), folder.file("sys"));
  const auto listed = nodes.list();
  ASSERT_TRUE(listed.has_value());
  ASSERT_EQ(listed->size(), 1u);
  EXPECT_EQ((*listed)[0].path, folder.file("event3"));

  const OpenedInput opened = nodes.open(folder.file("event3"));
  EXPECT_EQ(opened.device, nullptr);
  EXPECT_EQ(opened.error, ENOTTY);
  EXPECT_EQ(nodes.open(folder.file("event9")).error, ENOENT);
  EXPECT_EQ(nodes.describe(folder.file("event3")), nullptr);  // no sysfs folder for it

  EXPECT_EQ(DevInputNodes(folder.file("missing")).list(), std::nullopt);
}

TEST(DevInputNodesTest, JoystickOverNodesWithoutPedalsAnswersNoDeviceOrNoDriver) {
  testing_support::TempFolder folder;
  std::filesystem::create_symlink("/dev/null", folder.path() / "event0");
  ScriptedClock clock;
  JoyInfoEx info{.dwSize = kJoyInfoExSize, .dwFlags = JOY_RETURNALL};

  EvdevJoystick withNodes(std::make_unique<DevInputNodes>(folder.path().string()), clock);
  EXPECT_EQ(withNodes.getPosEx(0, &info), JOYERR_PARMS);
  EXPECT_TRUE(withNodes.inaccessibleDevices().empty());

  EvdevJoystick withoutInput(std::make_unique<DevInputNodes>(folder.file("missing")), clock);
  EXPECT_EQ(withoutInput.getPosEx(0, &info), MMSYSERR_NODRIVER);
}

}  // namespace
}  // namespace tessaly::platform
