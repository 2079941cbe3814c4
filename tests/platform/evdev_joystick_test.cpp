/*
 * Tests EvdevJoystick over FakeInputNodes and a ScriptedClock. Nodes added to the fake folder are
 * sorted into pedals and other devices. Pedals take ids that getPosEx and getDevCaps answer for,
 * while every other id answers JOYERR_PARMS. The clock gates rescans: a change to the folder is
 * seen only once kRescanMilliseconds have passed since the last look. The fixture keeps a raw
 * pointer to the nodes after handing their ownership to the joystick, so that tests can add and
 * unplug devices later; the pointer is valid while joystick_ lives.
 */
#include "evdev_joystick.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "fake_input_nodes.h"
#include "scripted_services.h"

namespace tessaly::platform {
namespace {

using namespace test_devices;

const std::string kPedal = "/dev/input/event5";
const std::string kKeyboard = "/dev/input/event2";
const std::string kJoystickPedal = "/dev/input/event11";

class EvdevJoystickTest : public ::testing::Test {
 protected:
  EvdevJoystickTest() {
    auto nodes = std::make_unique<FakeInputNodes>();
    nodes_ = nodes.get();
    joystick_ = std::make_unique<EvdevJoystick>(std::move(nodes), clock_);
  }

  // What getPosEx answers, and the button word it read.
  std::pair<MmResult, std::uint32_t> read(std::uint32_t id) {
    // dwButtons starts as 0xDEAD, so a record that getPosEx leaves alone shows it.
    JoyInfoEx info{.dwSize = kJoyInfoExSize, .dwFlags = JOY_RETURNALL, .dwButtons = 0xDEAD};
    const MmResult result = joystick_->getPosEx(id, &info);
    return {result, info.dwButtons};
  }
  MmResult result(std::uint32_t id) { return read(id).first; }
  // Counts the answering ids among 0 to 9; pedals take ids from 0 upward, as the tests show.
  int answering() {
    int count = 0;
    for (std::uint32_t id = 0; id < 10; ++id) count += result(id) == JOYERR_NOERROR ? 1 : 0;
    return count;
  }
  void laterThanARescan() { clock_.advance(EvdevJoystick::kRescanMilliseconds); }

  ScriptedClock clock_;
  FakeInputNodes* nodes_;
  std::unique_ptr<EvdevJoystick> joystick_;
};

TEST_F(EvdevJoystickTest, PedalsGetIdsAndReadTheirButtons) {
  nodes_->add(kKeyboard, keyboard());
  nodes_->add(kJoystickPedal, hidJoystickPedal("usb-0000:00:14.0-3/input0"));
  nodes_->add(kPedal, vecFootpedal("usb-0000:00:14.0-2/input0"));
  nodes_->add("/dev/input/event3", mouse());

  EXPECT_EQ(answering(), 2);
  // The footpedal gets id 0 because its phys port ends in -2 and the HID pedal's ends in -3, even
  // though its node name event5 sorts after event11.
  EXPECT_EQ(read(0), std::pair(JOYERR_NOERROR, 0u));  // the pedal on the lower port
  EXPECT_EQ(result(2), JOYERR_PARMS);
  nodes_->press(kPedal, BTN_1);
  nodes_->press(kJoystickPedal, BTN_TRIGGER);
  nodes_->press(kJoystickPedal, BTN_THUMB2);
  // BTN_1 is the footpedal's second code, so bit 1 is set; the trigger and thumb2 are the HID
  // pedal's first and third codes, giving 0b101.
  EXPECT_EQ(read(0), std::pair(JOYERR_NOERROR, 0b010u));
  EXPECT_EQ(read(1), std::pair(JOYERR_NOERROR, 0b101u));

  JoyInfoEx info{.dwSize = kJoyInfoExSize, .dwFlags = JOY_RETURNBUTTONS};
  ASSERT_EQ(joystick_->getPosEx(1, &info), JOYERR_NOERROR);
  // Two of the three buttons on id 1 are down.
  EXPECT_EQ(info.dwButtonNumber, 2u);

  JoyCaps caps;
  ASSERT_EQ(joystick_->getDevCaps(0, &caps, sizeof caps), JOYERR_NOERROR);
  EXPECT_STREQ(caps.szPname, "VEC  VEC USB Footpedal");
  EXPECT_EQ(caps.wNumButtons, 3u);
  EXPECT_EQ(caps.wMid, 0x05f3);
  EXPECT_EQ(caps.wPid, 0x00ff);

  // Devices that are not pedals are opened once, not on every look.
  laterThanARescan();
  EXPECT_EQ(answering(), 2);
  // Twenty lookups and a rescan later, the keyboard's node has still been opened only once.
  EXPECT_EQ(nodes_->node(kKeyboard).opens, 1);
}

TEST_F(EvdevJoystickTest, UnpluggedPedalAnswersUnpluggedUntilItOrAnotherTakesItsIdAgain) {
  nodes_->add(kPedal, vecFootpedal());
  ASSERT_EQ(result(0), JOYERR_NOERROR);
  nodes_->press(kPedal, BTN_0);
  nodes_->unplug(kPedal);

  // Noticed at once by the descriptor, and the record is left as it was.
  EXPECT_EQ(read(0), std::pair(JOYERR_UNPLUGGED, 0xDEADu));
  JoyCaps caps;
  EXPECT_EQ(joystick_->getDevCaps(0, &caps, sizeof caps), JOYERR_UNPLUGGED);
  laterThanARescan();
  EXPECT_EQ(result(0), JOYERR_UNPLUGGED);

  // Back in, under another node name: found on the next look, at its old id.
  nodes_->add("/dev/input/event9", hidJoystickPedal());
  nodes_->add("/dev/input/event7", vecFootpedal());
  EXPECT_EQ(result(0), JOYERR_UNPLUGGED);  // looked less than 500 ms ago
  laterThanARescan();
  // The footpedal, now at event7, takes id 0 again, and the HID pedal at event9 takes id 1.
  EXPECT_EQ(result(0), JOYERR_NOERROR);
  EXPECT_EQ(result(1), JOYERR_NOERROR);

  // A keyboard's node name taken over by a pedal is looked at afresh.
  nodes_->add(kKeyboard, keyboard());
  laterThanARescan();
  EXPECT_EQ(answering(), 2);
  // Once the keyboard's node name is taken over by a pedal, that node is opened again, and the
  // pedal counts as a third.
  nodes_->unplug(kKeyboard);
  nodes_->add(kKeyboard, vecFootpedal("usb-0000:00:14.0-6/input0"));
  laterThanARescan();
  EXPECT_EQ(answering(), 3);
}

TEST_F(EvdevJoystickTest, PedalsThisUserMayNotReadAreNamedButNotCounted) {
  // Only the pedal is listed as inaccessible: the keyboard with EACCES and the mouse with EPERM
  // are not. No id answers while the pedal cannot be opened.
  nodes_->add(kPedal, vecFootpedal()).openError = EACCES;
  nodes_->add(kKeyboard, keyboard()).openError = EACCES;
  nodes_->add("/dev/input/event4", mouse()).openError = EPERM;

  EXPECT_EQ(result(0), JOYERR_PARMS);
  const std::vector<InaccessibleDevice> hidden = joystick_->inaccessibleDevices();
  ASSERT_EQ(hidden.size(), 1u);
  EXPECT_EQ(hidden[0].name, "VEC  VEC USB Footpedal");
  EXPECT_EQ(hidden[0].path, QString::fromStdString(kPedal));

  // udev grants access a moment after the node appears.
  nodes_->node(kPedal).openError = 0;
  laterThanARescan();
  EXPECT_EQ(result(0), JOYERR_NOERROR);
  EXPECT_TRUE(joystick_->inaccessibleDevices().empty());
}

TEST_F(EvdevJoystickTest, MalformedRequestsAndMissingInputSupport) {
  nodes_->add(kPedal, vecFootpedal());
  // A record four bytes short, a null record, ids kJoystickIds and above, and a caps size one byte
  // short each answer JOYERR_PARMS.
  JoyInfoEx wrongSize{.dwSize = kJoyInfoExSize - 4, .dwFlags = JOY_RETURNALL};
  EXPECT_EQ(joystick_->getPosEx(0, &wrongSize), JOYERR_PARMS);
  EXPECT_EQ(joystick_->getPosEx(0, nullptr), JOYERR_PARMS);
  EXPECT_EQ(result(kJoystickIds), JOYERR_PARMS);
  EXPECT_EQ(result(0xFFFFFFFF), JOYERR_PARMS);  // joystick number 0 minus 1
  JoyCaps caps;
  EXPECT_EQ(joystick_->getDevCaps(0, &caps, sizeof caps - 1), JOYERR_PARMS);

  nodes_->removeFolder();
  laterThanARescan();
  // With the node folder gone, a valid id answers MMSYSERR_NODRIVER, while an out-of-range id
  // still answers JOYERR_PARMS.
  EXPECT_EQ(result(0), MMSYSERR_NODRIVER);
  EXPECT_EQ(result(kJoystickIds), JOYERR_PARMS);
}

}  // namespace
}  // namespace tessaly::platform
