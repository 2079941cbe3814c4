/*
 * Checks the lookup from numeric virtual key codes to X keysyms and to X mouse button numbers. The
 * cases show that some codes name two keysyms, such as Return together with keypad Enter, and that
 * codes with no key give an empty result. A range check covers every digit, letter, keypad and
 * function key.
 */
#include "virtual_key_table.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace tessaly::platform {
namespace {

TEST(VirtualKeyTableTest, CodesNameTheirKeys) {
  const struct {
    int32_t code;
    VirtualKeySymbols keysyms;
  } cases[] = {
      {0x41, {XK_a}},
      {0x5A, {XK_z}},
      {0x30, {XK_0}},
      {0x39, {XK_9}},
      {0x70, {XK_F1}},
      {120, {XK_F9}},
      {0x87, {XK_F24}},
      {0x60, {XK_KP_0}},
      {0x69, {XK_KP_9}},
      {0x6B, {XK_KP_Add}},
      {0x0D, {XK_Return, XK_KP_Enter}},
      {0x20, {XK_space}},
      {0x25, {XK_Left}},
      {0x28, {XK_Down}},
      {0x2E, {XK_Delete}},
      {0x10, {XK_Shift_L, XK_Shift_R}},
      {0xA1, {XK_Shift_R}},
      {0xA2, {XK_Control_L}},
      {0xAD, {XF86XK_AudioMute}},
      {0xB3, {XF86XK_AudioPlay, XF86XK_AudioPause}},
      {0xBA, {XK_semicolon}},
      {0xDE, {XK_apostrophe}},
      // Mouse buttons, unassigned codes and codes outside 1..256 name no key.
      {0x01, {}},
      {0x07, {}},
      {0xFF, {}},
      {256, {}},
      {0, {}},
      {257, {}},
      {-120, {}},
  };
  // Streams the code so a failing case shows which code it was.
  for (const auto& c : cases) EXPECT_EQ(KeysymsForVirtualKey(c.code), c.keysyms) << c.code;
}

TEST(VirtualKeyTableTest, EveryLetterDigitAndFunctionKeyIsThere) {
  // The four inclusive ranges are digits 0x30-0x39, letters 0x41-0x5A, the keypad block 0x60-0x6F
  // and F1-F24 at 0x70-0x87. A non-zero first keysym shows that each code names at least one key.
  for (const auto& [first, last] :
       {std::pair{0x30, 0x39}, {0x41, 0x5A}, {0x60, 0x6F}, {0x70, 0x87}})
    for (int32_t code = first; code <= last; ++code)
      EXPECT_NE(KeysymsForVirtualKey(code)[0], 0u) << code;
}

TEST(VirtualKeyTableTest, MouseButtonCodesNameXButtons) {
  // Pairs of virtual code and X button: code 2 gives X button 3 and code 4 gives button 2; codes 5
  // and 6 give 8 and 9. Code 3, code 0 and code 65 give 0, meaning no button.
  const std::pair<int32_t, unsigned> cases[] = {{1, 1}, {2, 3}, {4, 2}, {5, 8},
                                                {6, 9}, {3, 0}, {0, 0}, {65, 0}};
  for (const auto& [code, button] : cases)
    EXPECT_EQ(MouseButtonForVirtualKey(code), button) << code;
}

}  // namespace
}  // namespace tessaly::platform
