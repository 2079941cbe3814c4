// What sysfs tells anyone about an input device (its name, ids and capabilities), as a libevdev
// description, so that a device this user may not open can still be told apart from a
// keyboard or a mouse.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "libevdev_handle.h"

namespace tessaly::platform {

// The bits set in a capability mask as sysfs writes it: hexadecimal words of the kernel's
// `long`, most significant first, separated by blanks. nullopt when the text is not one.
std::optional<std::vector<unsigned>> parseSysfsBitmask(std::string_view text);

// `deviceDir` is the input device's folder, /sys/class/input/eventN/device. Null when it lacks
// a name or a key capability mask.
LibevdevHandle describeFromSysfs(const std::string& deviceDir);

}  // namespace tessaly::platform
