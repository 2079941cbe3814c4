// The key a desktop global shortcut would best be given, as the desktop portal's shortcut
// trigger text names it. The desktop has the last word; the user can change it there.
#pragma once

#include <cstdint>
#include <string>

namespace tessaly::platform {

// "F9" for F9, "a" for A, "0" for 0; empty for a key that has no trigger text here, so the
// shortcut is bound without a preference and the user picks its key in the desktop.
std::string PortalTriggerForVirtualKey(int32_t virtualKey);

}  // namespace tessaly::platform
