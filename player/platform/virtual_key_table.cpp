/*
 * Maps virtual-key codes to keysyms through a table indexed by code. The table is built on first
 * use from runs (digits, letters, F-keys, keypad digits) and then the named list. Mouse-button
 * codes go through a short list of pairs instead.
 */
#include "virtual_key_table.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <cstddef>
#include <utility>

namespace tessaly::platform {
namespace {

// The table has kHighestCode + 1 places so a code indexes it directly; place 0 stays all zero.
constexpr int kHighestCode = 256;

struct Named {
  int32_t virtualKey;
  // Places left out are zero-initialized, so an entry with one keysym ends in two NoSymbol.
  VirtualKeySymbols keysyms;
};

// The codes that do not come in runs (letters, digits, F-keys and keypad digits are added below).
constexpr Named kNamedKeys[] = {
    {0x03, {XK_Cancel}},
    {0x08, {XK_BackSpace}},
    {0x09, {XK_Tab, XK_ISO_Left_Tab}},
    {0x0C, {XK_Clear, XK_KP_Begin}},
    {0x0D, {XK_Return, XK_KP_Enter}},
    {0x10, {XK_Shift_L, XK_Shift_R}},
    {0x11, {XK_Control_L, XK_Control_R}},
    {0x12, {XK_Alt_L, XK_Alt_R, XK_ISO_Level3_Shift}},
    {0x13, {XK_Pause}},
    {0x14, {XK_Caps_Lock}},
    {0x15, {XK_Hangul, XK_Katakana}},
    {0x17, {XK_Hangul_Jeonja}},
    {0x18, {XK_Hangul_End}},
    {0x19, {XK_Hangul_Hanja, XK_Kanji}},
    {0x1B, {XK_Escape}},
    {0x1C, {XK_Henkan}},
    {0x1D, {XK_Muhenkan}},
    {0x1F, {XK_Mode_switch}},
    {0x20, {XK_space}},
    {0x21, {XK_Prior}},
    {0x22, {XK_Next}},
    {0x23, {XK_End}},
    {0x24, {XK_Home}},
    {0x25, {XK_Left}},
    {0x26, {XK_Up}},
    {0x27, {XK_Right}},
    {0x28, {XK_Down}},
    {0x29, {XK_Select}},
    {0x2B, {XK_Execute}},
    {0x2C, {XK_Print}},
    {0x2D, {XK_Insert}},
    {0x2E, {XK_Delete}},
    {0x2F, {XK_Help}},
    {0x5B, {XK_Super_L}},
    {0x5C, {XK_Super_R}},
    {0x5D, {XK_Menu}},
    {0x5F, {XF86XK_Sleep}},
    {0x6A, {XK_KP_Multiply}},
    {0x6B, {XK_KP_Add}},
    {0x6C, {XK_KP_Separator}},
    {0x6D, {XK_KP_Subtract}},
    {0x6E, {XK_KP_Decimal}},
    {0x6F, {XK_KP_Divide}},
    {0x90, {XK_Num_Lock}},
    {0x91, {XK_Scroll_Lock}},
    {0xA0, {XK_Shift_L}},
    {0xA1, {XK_Shift_R}},
    {0xA2, {XK_Control_L}},
    {0xA3, {XK_Control_R}},
    {0xA4, {XK_Alt_L}},
    // The right Alt key is AltGr on most European layouts.
    {0xA5, {XK_Alt_R, XK_ISO_Level3_Shift}},
    {0xA6, {XF86XK_Back}},
    {0xA7, {XF86XK_Forward}},
    {0xA8, {XF86XK_Refresh}},
    {0xA9, {XF86XK_Stop}},
    {0xAA, {XF86XK_Search}},
    {0xAB, {XF86XK_Favorites}},
    {0xAC, {XF86XK_HomePage}},
    {0xAD, {XF86XK_AudioMute}},
    {0xAE, {XF86XK_AudioLowerVolume}},
    {0xAF, {XF86XK_AudioRaiseVolume}},
    {0xB0, {XF86XK_AudioNext}},
    {0xB1, {XF86XK_AudioPrev}},
    {0xB2, {XF86XK_AudioStop}},
    {0xB3, {XF86XK_AudioPlay, XF86XK_AudioPause}},
    {0xB4, {XF86XK_Mail}},
    {0xB5, {XF86XK_AudioMedia}},
    {0xB6, {XF86XK_MyComputer}},
    {0xB7, {XF86XK_Calculator}},
    // The punctuation keys of a US keyboard, where the layout has them.
    {0xBA, {XK_semicolon}},
    {0xBB, {XK_equal}},
    {0xBC, {XK_comma}},
    {0xBD, {XK_minus}},
    {0xBE, {XK_period}},
    {0xBF, {XK_slash}},
    {0xC0, {XK_grave}},
    {0xDB, {XK_bracketleft}},
    {0xDC, {XK_backslash}},
    {0xDD, {XK_bracketright}},
    {0xDE, {XK_apostrophe}},
    {0xE2, {XK_less}},  // the extra key beside the left Shift on ISO keyboards
};

using Table = std::array<VirtualKeySymbols, kHighestCode + 1>;

Table BuildTable() {
  Table table{};
  for (int i = 0; i < 10; ++i) {
    // Code '5' maps to XK_0 + 5 and code 0x65 to XK_KP_0 + 5; the additions rely on each keysym
    // run being contiguous.
    table[static_cast<std::size_t>('0' + i)] = {XK_0 + static_cast<unsigned long>(i)};
    table[static_cast<std::size_t>(0x60 + i)] = {XK_KP_0 + static_cast<unsigned long>(i)};
  }
  for (int i = 0; i < 26; ++i)
    table[static_cast<std::size_t>('A' + i)] = {XK_a + static_cast<unsigned long>(i)};
  for (int i = 0; i < 24; ++i)
    table[static_cast<std::size_t>(0x70 + i)] = {XK_F1 + static_cast<unsigned long>(i)};
  // Named entries are applied last, so one would replace a run's entry at the same code.
  for (const Named& key : kNamedKeys) table[static_cast<std::size_t>(key.virtualKey)] = key.keysyms;
  return table;
}

constexpr std::pair<int32_t, unsigned> kMouseButtons[] = {
    {0x01, 1}, {0x02, 3}, {0x04, 2}, {0x05, 8}, {0x06, 9}};

}  // namespace

VirtualKeySymbols KeysymsForVirtualKey(int32_t virtualKey) {
  // Built once, on the first call; C++ initializes the static only once even when callers arrive
  // together.
  static const Table table = BuildTable();
  // Rejects 0, negative codes and codes above 256 before indexing, so any int32 is a valid
  // argument.
  if (virtualKey < 1 || virtualKey > kHighestCode) return {};
  return table[static_cast<std::size_t>(virtualKey)];
}

unsigned MouseButtonForVirtualKey(int32_t virtualKey) {
  // A linear search over five pairs; any code not listed gives 0.
  for (const auto& [code, button] : kMouseButtons)
    if (code == virtualKey) return button;
  return 0;
}

}  // namespace tessaly::platform
