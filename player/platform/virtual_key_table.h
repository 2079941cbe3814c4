// Which X keys and mouse buttons stand for a Windows virtual-key code: the stored hot keys are
// virtual-key codes, the X server speaks in keysyms and button numbers.
#pragma once

#include <array>
#include <cstdint>

namespace tessaly::platform {

// Up to three keysyms for one code, unused places 0 (NoSymbol). Most codes name one key; the
// side-neutral modifiers (Shift, Ctrl, Alt) name the left and the right one.
using VirtualKeySymbols = std::array<unsigned long, 3>;

// All 0 for a code that names no keyboard key (mouse buttons included) or lies outside 1..256.
VirtualKeySymbols KeysymsForVirtualKey(int32_t virtualKey);

// The X button number of a mouse button code (left 1, right 3, middle 2, the two side buttons 8
// and 9); 0 for any other code.
unsigned MouseButtonForVirtualKey(int32_t virtualKey);

}  // namespace tessaly::platform
