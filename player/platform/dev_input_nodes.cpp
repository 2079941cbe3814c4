/*
 * Lists the character devices named eventN in the node directory with their inode numbers, opens
 * them through EvdevInputDevice and describes a node from the sysfs entry of the same name. Both
 * directories are constructor parameters, so another tree can be read.
 */
#include "dev_input_nodes.h"

#include <sys/stat.h>

#include <filesystem>

#include "evdev_input_device.h"
#include "sysfs_input_description.h"

namespace tessaly::platform {
namespace {

// "event" alone and "event1a" fail, "event12" passes.
bool isEventNodeName(const std::string& name) {
  constexpr std::string_view kPrefix = "event";
  return name.size() > kPrefix.size() && name.starts_with(kPrefix) &&
         name.find_first_not_of("0123456789", kPrefix.size()) == std::string::npos;
}

}  // namespace

std::optional<std::vector<InputNode>> DevInputNodes::list() {
  std::error_code error;
  std::filesystem::directory_iterator entries(nodeDir_, error);
  // An unreadable directory gives no list at all, which differs from an empty one: the joystick
  // then treats input as unavailable.
  if (error) return std::nullopt;

  std::vector<InputNode> nodes;
  for (const auto& entry : entries) {
    const std::string name = entry.path().filename().string();
    if (!isEventNodeName(name)) continue;
    struct stat status;
    // stat follows symlinks, so a link to a character device counts too.
    if (::stat(entry.path().c_str(), &status) != 0 || !S_ISCHR(status.st_mode)) continue;
    // A node made anew for another device gets a new inode, even under a name used before.
    nodes.push_back({entry.path().string(), static_cast<std::uint64_t>(status.st_ino)});
  }
  return nodes;
}

OpenedInput DevInputNodes::open(const std::string& path) {
  return EvdevInputDevice::open(path);
}

LibevdevHandle DevInputNodes::describe(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  // For /dev/input/event3 this reads sysfsDir_/event3/device.
  return describeFromSysfs(sysfsDir_ + "/" + name + "/device");
}

}  // namespace tessaly::platform
