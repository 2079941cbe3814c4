/*
 * Checks two steps of describing an input device from sysfs: parseSysfsBitmask turns a capability
 * mask into its set bit numbers, and describeFromSysfs builds a libevdev description from a device
 * folder's text files. A table of mask strings checks parsing, including the text that must be
 * rejected. A scratch folder holding a pedal and a mouse then checks that the description keeps
 * the name, phys and ids, and that isPedalDevice accepts the pedal and refuses the mouse.
 */
#include "sysfs_input_description.h"

#include <gtest/gtest.h>
#include <libevdev/libevdev.h>

#include <filesystem>
#include <fstream>

#include "evdev_pedal_classifier.h"
#include "temp_folder.h"

namespace tessaly::platform {
namespace {

// The mask is hex words with the most significant word first, each word 64 bits wide here: in
// "8000000000000000 1" the first word's top bit is bit 64+63 = 127 and the last word's low bit is
// bit 0.
static_assert(sizeof(long) == 8, "the masks below are written as a 64-bit kernel writes them");

TEST(SysfsInputDescriptionTest, ParsesCapabilityMasks) {
  using Bits = std::optional<std::vector<unsigned>>;
  // Worked case: "7 0 0 0 0" has five words, so the 7 sits in word 4 and sets bits 256, 257 and
  // 258, which are BTN_0..BTN_2 (0x100..0x102). "103" is one word with bits 0, 1 and 8 set, which
  // are REL_X, REL_Y and REL_WHEEL. Empty text, a word that is not hex, or 17 hex digits that
  // overflow one word all give nullopt rather than a partial list.
  const struct {
    const char* text;
    Bits bits;
  } cases[] = {
      {"0", Bits{std::vector<unsigned>{}}},
      {"7 0 0 0 0", Bits{std::vector<unsigned>{BTN_0, BTN_1, BTN_2}}},  // three-button pedal
      {"70000 0 0 0 0", Bits{std::vector<unsigned>{BTN_LEFT, BTN_RIGHT, BTN_MIDDLE}}},
      {"103", Bits{std::vector<unsigned>{REL_X, REL_Y, REL_WHEEL}}},
      {"8000000000000000 1\n", Bits{std::vector<unsigned>{0, 127}}},
      {"", std::nullopt},
      {"7 zz", std::nullopt},
      {"10000000000000000", std::nullopt},  // wider than a word
  };
  for (const auto& c : cases) {
    // Puts the mask text in every failure message, since many cases share one EXPECT.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseSysfsBitmask(c.text), c.bits);
  }
}

// Creates the missing parent folders first. A trailing newline is added to each value, as in
// sysfs's own files, so the reader must drop it.
void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << text << "\n";
}

TEST(SysfsInputDescriptionTest, DescribesADeviceFromItsSysfsFolder) {
  testing_support::TempFolder sysfs;
  const auto pedal = sysfs.path() / "event5" / "device";
  writeFile(pedal / "name", "VEC  VEC USB Footpedal");
  writeFile(pedal / "phys", "usb-0000:00:14.0-2/input0");
  // uniq exists but holds only a newline.
  writeFile(pedal / "uniq", "");
  writeFile(pedal / "id" / "vendor", "05f3");
  writeFile(pedal / "id" / "product", "00ff");
  writeFile(pedal / "capabilities" / "key", "7 0 0 0 0");
  writeFile(pedal / "capabilities" / "rel", "0");
  // The mouse folder has only a name and capabilities, with no phys, uniq or id files, and must
  // still be described.
  const auto mouse = sysfs.path() / "event6" / "device";
  writeFile(mouse / "name", "USB Optical Mouse");
  writeFile(mouse / "capabilities" / "key", "70000 0 0 0 0");
  writeFile(mouse / "capabilities" / "rel", "103");

  // Only the device folder path is passed; every field is read from files beneath it.
  const LibevdevHandle described = describeFromSysfs(pedal.string());
  ASSERT_NE(described, nullptr);
  EXPECT_STREQ(libevdev_get_name(described.get()), "VEC  VEC USB Footpedal");
  EXPECT_STREQ(libevdev_get_phys(described.get()), "usb-0000:00:14.0-2/input0");
  EXPECT_EQ(libevdev_get_id_vendor(described.get()), 0x05f3);
  EXPECT_EQ(libevdev_get_id_product(described.get()), 0x00ff);
  // The classifier sees only the description, so the three BTN_0..BTN_2 bits read from
  // capabilities/key must be what marks a pedal.
  EXPECT_TRUE(isPedalDevice(described.get()));

  const LibevdevHandle other = describeFromSysfs(mouse.string());
  ASSERT_NE(other, nullptr);
  // Mouse buttons plus relative axes must not count as a pedal.
  EXPECT_FALSE(isPedalDevice(other.get()));

  // No file was ever written under event7, so the result must be nullptr.
  EXPECT_EQ(describeFromSysfs((sysfs.path() / "event7" / "device").string()), nullptr);
}

}  // namespace
}  // namespace tessaly::platform
