/*
 * Tests the pedal classifier on devices built in memory by buildDevice. isPedalDevice decides
 * whether a device counts as a pedal, and pedalButtonCodes lists its button codes in the order
 * that gives each code its bit. pedalButtonWord then takes that list and sets bit i when the i-th
 * code is down. Codes are listed even for devices that are not pedals, as the keyboard, remote and
 * tablet cases show.
 */
#include "evdev_pedal_classifier.h"

#include <gtest/gtest.h>

#include "evdev_test_devices.h"

namespace tessaly::platform {
namespace {

using namespace test_devices;

struct ClassCase {
  const char* what;
  TestDevice model;
  bool pedal;
  // The expected codes, with the first giving bit 0.
  std::vector<unsigned> buttons;  // in bit order
};

// Every code from first to last, both included; if first is greater than last the list is empty.
std::vector<unsigned> allKeys(unsigned first, unsigned last) {
  std::vector<unsigned> codes;
  for (unsigned code = first; code <= last; ++code) codes.push_back(code);
  return codes;
}

TEST(EvdevPedalClassifierTest, TellsPedalsFromOtherDevicesAndOrdersTheirButtons) {
  // BTN_LEFT through BTN_TASK, plus two codes from the joystick block, on a device that also has
  // relative X and Y.
  std::vector<unsigned> manyMouseButtons = allKeys(BTN_LEFT, BTN_TASK);
  manyMouseButtons.insert(manyMouseButtons.end(), {BTN_TRIGGER, BTN_THUMB});
  std::vector<unsigned> remoteKeys = allKeys(KEY_1, KEY_0);
  remoteKeys.insert(remoteKeys.end(), {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_ENTER, KEY_ESC,
                                       KEY_VOLUMEUP, KEY_VOLUMEDOWN, BTN_0});
  // The "Mixed" case shows the order: the BTN_0 block first, then the joystick block, then the
  // gamepad block. Mouse keys, keyboard keys and BTN_STYLUS never appear in the lists expected
  // here.
  const std::vector<ClassCase> cases = {
      {"three-button pedal", vecFootpedal(), true, {BTN_0, BTN_1, BTN_2}},
      {"HID joystick pedal", hidJoystickPedal(), true, {BTN_TRIGGER, BTN_THUMB, BTN_THUMB2}},
      {"gamepad",
       gamepad(),
       true,
       {BTN_SOUTH, BTN_EAST, BTN_NORTH, BTN_WEST, BTN_TL, BTN_TR, BTN_SELECT, BTN_START, BTN_MODE,
        BTN_THUMBL, BTN_THUMBR}},
      {"buttons of all three blocks",
       {"Mixed", keys({BTN_SOUTH, BTN_TRIGGER, BTN_9, BTN_0})},
       true,
       {BTN_0, BTN_9, BTN_TRIGGER, BTN_SOUTH}},
      {"keyboard", keyboard(), false, {}},
      {"keyboard with macro buttons",
       {"Gaming Keyboard", keys({KEY_A, KEY_S, KEY_D, KEY_W, BTN_0, BTN_1, BTN_2})},
       false,
       {BTN_0, BTN_1, BTN_2}},
      {"remote control with buttons", {"Remote", keys(remoteKeys)}, false, {BTN_0}},
      {"mouse", mouse(), false, {}},
      {"mouse whose buttons run into the joystick block",
       {"Gaming Mouse",
        with(keys(manyMouseButtons), std::pair{EV_REL, REL_X}, std::pair{EV_REL, REL_Y})},
       false,
       {BTN_TRIGGER, BTN_THUMB}},
      {"tablet pad",
       {"Tablet Pad", with(keys({BTN_0, BTN_1, BTN_2, BTN_3, BTN_STYLUS}), std::pair{EV_ABS, ABS_X},
                           std::pair{EV_ABS, ABS_Y})},
       false,
       {BTN_0, BTN_1, BTN_2, BTN_3}},
      {"pedal remapped to keys",
       {"VEC  VEC USB Footpedal", keys({KEY_F14, KEY_F15, KEY_F16})},
       false,
       {}},
      {"power button", {"Power Button", keys({KEY_POWER})}, false, {}},
  };
  for (const ClassCase& c : cases) {
    SCOPED_TRACE(c.what);
    const LibevdevHandle device = buildDevice(c.model);
    EXPECT_EQ(isPedalDevice(device.get()), c.pedal);
    EXPECT_EQ(pedalButtonCodes(device.get()), c.buttons);
  }
}

struct WordCase {
  const char* what;
  TestDevice model;
  std::vector<unsigned> down;
  std::uint32_t word;
};

TEST(EvdevPedalClassifierTest, ButtonWordHasBitIForTheIthButtonDown) {
  const std::vector<WordCase> cases = {
      {"nothing down", vecFootpedal(), {}, 0},
      {"middle pedal", vecFootpedal(), {BTN_1}, 0b010},
      {"outer pedals", vecFootpedal(), {BTN_0, BTN_2}, 0b101},
      {"HID joystick third button", hidJoystickPedal(), {BTN_THUMB2}, 0b100},
      {"gap in the codes", {"Two", keys({BTN_0, BTN_2})}, {BTN_2}, 0b10},
  };
  for (const WordCase& c : cases) {
    SCOPED_TRACE(c.what);
    const LibevdevHandle device = buildDevice(c.model);
    // Sets the stored key state directly, with no event read, and pedalButtonWord reads it back.
    for (unsigned code : c.down) libevdev_set_event_value(device.get(), EV_KEY, code, 1);
    EXPECT_EQ(pedalButtonWord(device.get(), pedalButtonCodes(device.get())), c.word);
  }
}

TEST(EvdevPedalClassifierTest, ButtonsPastThe32ndStayOutOfTheWord) {
  std::vector<unsigned> codes = allKeys(BTN_0, BTN_9);
  for (unsigned code : allKeys(BTN_TRIGGER, BTN_THUMBR)) codes.push_back(code);  // 10 + 31
  const LibevdevHandle device = buildDevice({"Panel", keys(codes)});
  const std::vector<unsigned> buttons = pedalButtonCodes(device.get());
  // Ten codes from BTN_0 through BTN_9 and thirty-one from BTN_TRIGGER through BTN_THUMBR.
  ASSERT_EQ(buttons.size(), 41u);
  libevdev_set_event_value(device.get(), EV_KEY, buttons[31], 1);
  // The 32nd code, at index 31, sets the top bit; the 33rd, at index 32, sets nothing.
  EXPECT_EQ(pedalButtonWord(device.get(), buttons), 0x80000000u);
  libevdev_set_event_value(device.get(), EV_KEY, buttons[31], 0);
  libevdev_set_event_value(device.get(), EV_KEY, buttons[32], 1);
  EXPECT_EQ(pedalButtonWord(device.get(), buttons), 0u);
}

}  // namespace
}  // namespace tessaly::platform
