// Input devices described in memory, as the kernel would describe the real ones.
#pragma once

#include <libevdev/libevdev.h>

#include <string>
#include <utility>
#include <vector>

#include "libevdev_handle.h"

namespace tessaly::platform::test_devices {

// A device as buildDevice makes it: a name, (type, code) pairs, USB vendor and product ids, and a
// phys path. uniq has no constructor argument and must be assigned afterward.
struct TestDevice {
  TestDevice(std::string name, std::vector<std::pair<unsigned, unsigned>> codes, int vendor = 0,
             int product = 0, std::string phys = "")
      : name(std::move(name)),
        codes(std::move(codes)),
        vendor(vendor),
        product(product),
        phys(std::move(phys)) {}

  std::string name;
  std::vector<std::pair<unsigned, unsigned>> codes;  // (type, code)
  int vendor = 0;
  int product = 0;
  std::string phys;
  std::string uniq;
};

// Every device is given the USB bus type. phys and uniq are set only when non-empty. Each EV_ABS
// code gets a 0 to 255 axis, and every other type gets a null axis.
inline LibevdevHandle buildDevice(const TestDevice& model) {
  LibevdevHandle device(libevdev_new());
  libevdev_set_name(device.get(), model.name.c_str());
  libevdev_set_id_bustype(device.get(), BUS_USB);
  libevdev_set_id_vendor(device.get(), model.vendor);
  libevdev_set_id_product(device.get(), model.product);
  if (!model.phys.empty()) libevdev_set_phys(device.get(), model.phys.c_str());
  if (!model.uniq.empty()) libevdev_set_uniq(device.get(), model.uniq.c_str());
  const input_absinfo axis{0, 0, 255, 0, 0, 0};  // value, minimum, maximum, fuzz, flat, resolution
  for (auto [type, code] : model.codes) {
    libevdev_enable_event_code(device.get(), type, code, type == EV_ABS ? &axis : nullptr);
  }
  return device;
}

// Gives each code the EV_KEY type, in the order given.
inline std::vector<std::pair<unsigned, unsigned>> keys(std::vector<unsigned> codes) {
  std::vector<std::pair<unsigned, unsigned>> typed;
  for (unsigned code : codes) typed.push_back({EV_KEY, code});
  return typed;
}

// Appends the extra (type, code) pairs after the given ones, in argument order.
template <typename... More>
std::vector<std::pair<unsigned, unsigned>> with(std::vector<std::pair<unsigned, unsigned>> codes,
                                                More... more) {
  (codes.push_back(more), ...);
  return codes;
}

// The usual transcription pedal: three buttons, no axes.
inline TestDevice vecFootpedal(std::string phys = "usb-0000:00:14.0-2/input0") {
  // This vendor and product pair, and this name, are what getDevCaps reports in the joystick
  // tests.
  return {"VEC  VEC USB Footpedal", with(keys({BTN_0, BTN_1, BTN_2}), std::pair{EV_MSC, MSC_SCAN}),
          0x05f3, 0x00ff, std::move(phys)};
}

// A pedal that is a HID joystick to the kernel.
inline TestDevice hidJoystickPedal(std::string phys = "usb-0000:00:14.0-3/input0") {
  // Its three buttons lie in the joystick block, from BTN_TRIGGER on.
  return {"Foot Control", keys({BTN_TRIGGER, BTN_THUMB, BTN_THUMB2}), 0x0911, 0x1844,
          std::move(phys)};
}

// It has KEY_ENTER, KEY_BACK and four absolute axes, yet the classifier tests count it as a pedal.
inline TestDevice gamepad() {
  return {"Gamepad",
          with(keys({BTN_SOUTH, BTN_EAST, BTN_NORTH, BTN_WEST, BTN_TL, BTN_TR, BTN_SELECT,
                     BTN_START, BTN_MODE, BTN_THUMBL, BTN_THUMBR, KEY_ENTER, KEY_BACK}),
               std::pair{EV_ABS, ABS_X}, std::pair{EV_ABS, ABS_Y}, std::pair{EV_ABS, ABS_RX},
               std::pair{EV_ABS, ABS_RY}),
          0x045e, 0x028e, "usb-0000:00:14.0-4/input0"};
}

// Every code from KEY_ESC through KEY_KPDOT.
inline TestDevice keyboard() {
  std::vector<unsigned> codes;
  for (unsigned code = KEY_ESC; code <= KEY_KPDOT; ++code) codes.push_back(code);
  return {"USB Keyboard", keys(codes), 0x046d, 0xc31c, "usb-0000:00:14.0-1/input0"};
}

// Three mouse buttons with relative X, Y and wheel, which the classifier tests count as no pedal.
inline TestDevice mouse() {
  return {"USB Optical Mouse",
          with(keys({BTN_LEFT, BTN_RIGHT, BTN_MIDDLE}), std::pair{EV_REL, REL_X},
               std::pair{EV_REL, REL_Y}, std::pair{EV_REL, REL_WHEEL}),
          0x046d, 0xc077, "usb-0000:00:14.0-5/input0"};
}

}  // namespace tessaly::platform::test_devices
