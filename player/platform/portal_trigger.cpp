#include "portal_trigger.h"

namespace tessaly::platform {

namespace {
constexpr int32_t kVirtualKeyF1 = 0x70;
constexpr int32_t kVirtualKeyF24 = 0x87;
}  // namespace

std::string PortalTriggerForVirtualKey(int32_t virtualKey) {
  if (virtualKey >= kVirtualKeyF1 && virtualKey <= kVirtualKeyF24) {
    std::string name = std::to_string(virtualKey - kVirtualKeyF1 + 1);
    name.insert(name.begin(), 'F');
    return name;
  }
  // Letter keys are named by their unshifted key symbol: "a", not "A" (which means Shift+A).
  if (virtualKey >= 'A' && virtualKey <= 'Z')
    return std::string(1, static_cast<char>(virtualKey - 'A' + 'a'));
  if (virtualKey >= '0' && virtualKey <= '9') return std::string(1, static_cast<char>(virtualKey));
  return {};
}

}  // namespace tessaly::platform
