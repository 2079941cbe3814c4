/*
 * Builds a libevdev description from the text files of a sysfs input folder instead of opening the
 * device. The name and key mask are required; phys, uniq, the ids and the relative-axis mask are
 * optional. Each mask goes through parseSysfsBitmask, and the bit numbers it returns are enabled
 * as event codes.
 */
#include "sysfs_input_description.h"

#include <libevdev/libevdev.h>

#include <climits>
#include <fstream>
#include <sstream>

namespace tessaly::platform {
namespace {

constexpr unsigned kBitsPerWord = sizeof(long) * CHAR_BIT;

std::optional<std::string> readLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  // A missing file, or one with no line at all, gives nullopt; only the first line is read.
  if (!in || !std::getline(in, line)) return std::nullopt;
  return line;
}

int readHexId(const std::string& path) {
  const auto text = readLine(path);
  if (!text) return 0;
  try {
    // An id that cannot be read or is not hex becomes 0, so the description is still built.
    return std::stoi(*text, nullptr, 16);
  } catch (const std::exception&) {
    return 0;
  }
}

std::optional<std::vector<unsigned>> readBitmask(const std::string& path) {
  const auto text = readLine(path);
  if (!text) return std::nullopt;
  return parseSysfsBitmask(*text);
}

}  // namespace

std::optional<std::vector<unsigned>> parseSysfsBitmask(std::string_view text) {
  std::vector<std::string> words;
  std::istringstream in{std::string(text)};
  for (std::string word; in >> word;) words.push_back(word);
  if (words.empty()) return std::nullopt;

  std::vector<unsigned> bits;
  unsigned base = 0;
  // Words are walked from the last, which holds bits 0 and up. With a 64-bit long, "1 3" gives
  // bits 0 and 1 from "3", then bit 64 from "1".
  for (auto word = words.rbegin(); word != words.rend(); ++word, base += kBitsPerWord) {
    // Each word has at most kBitsPerWord/4 hex digits and nothing else, so stoull below can
    // neither throw nor overflow.
    if (word->size() > kBitsPerWord / 4 ||
        word->find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
      return std::nullopt;
    }
    const unsigned long long value = std::stoull(*word, nullptr, 16);
    for (unsigned bit = 0; bit < kBitsPerWord; ++bit) {
      if ((value >> bit) & 1) bits.push_back(base + bit);
    }
  }
  return bits;
}

LibevdevHandle describeFromSysfs(const std::string& deviceDir) {
  const auto name = readLine(deviceDir + "/name");
  const auto keys = readBitmask(deviceDir + "/capabilities/key");
  if (!name || !keys) return nullptr;

  LibevdevHandle device(libevdev_new());
  if (!device) return nullptr;
  libevdev_set_name(device.get(), name->c_str());
  if (const auto phys = readLine(deviceDir + "/phys"))
    libevdev_set_phys(device.get(), phys->c_str());
  if (const auto uniq = readLine(deviceDir + "/uniq"))
    libevdev_set_uniq(device.get(), uniq->c_str());
  libevdev_set_id_bustype(device.get(), readHexId(deviceDir + "/id/bustype"));
  libevdev_set_id_vendor(device.get(), readHexId(deviceDir + "/id/vendor"));
  libevdev_set_id_product(device.get(), readHexId(deviceDir + "/id/product"));
  libevdev_set_id_version(device.get(), readHexId(deviceDir + "/id/version"));
  for (unsigned code : *keys) {
    // Codes above KEY_MAX are dropped rather than passed to libevdev.
    if (code <= KEY_MAX) libevdev_enable_event_code(device.get(), EV_KEY, code, nullptr);
  }
  if (const auto rel = readBitmask(deviceDir + "/capabilities/rel")) {
    for (unsigned code : *rel) {
      if (code <= REL_MAX) libevdev_enable_event_code(device.get(), EV_REL, code, nullptr);
    }
  }
  return device;
}

}  // namespace tessaly::platform
