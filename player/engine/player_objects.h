// The objects the engine works on: the main window and the decoder control on it. Set once when
// the window has been loaded; tests set their own.
#pragma once

namespace tessaly {

namespace shell {
class Form1;
}
class BrindleControl;

shell::Form1& Form1();
BrindleControl& Brindle1();

void SetPlayerObjects(shell::Form1* form, BrindleControl* brindle);

}  // namespace tessaly
