#include "pedal_slots.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tessaly::platform {
namespace {

using Ids = std::vector<std::optional<std::uint32_t>>;
using State = PedalSlots::State;

// Built with streams: GCC 12 at -O3 mistakes string concatenation here for an overlapping copy.
PedalArrival pedal(const std::string& name, const std::string& port, int event) {
  std::ostringstream phys, path;
  phys << "usb-0000:00:14.0-" << port << "/input0";
  path << "/dev/input/event" << event;
  return {{name, "", 3, 0x05f3, 0x00ff}, phys.str(), path.str()};
}

TEST(PedalSlotsTest, FirstPedalsAreNumberedByPortThenEventNode) {
  PedalSlots table;
  const Ids ids = table.place({pedal("A", "3", 4), pedal("B", "2", 10), pedal("C", "2", 9)});
  EXPECT_EQ(ids, (Ids{2, 1, 0}));
  EXPECT_EQ(table.state(0), State::kPresent);
  EXPECT_EQ(table.state(3), State::kEmpty);
}

TEST(PedalSlotsTest, PedalKeepsItsIdWhileOthersComeAndGo) {
  PedalSlots table;
  table.place({pedal("A", "1", 1), pedal("B", "2", 2)});
  table.unplug(0);
  EXPECT_EQ(table.state(0), State::kUnplugged);
  EXPECT_EQ(table.state(1), State::kPresent);
  // B stays at 1; a pedal plugged in instead of A takes over A's id, not the empty 2.
  EXPECT_EQ(table.place({pedal("C", "1", 3)}), (Ids{0}));
  EXPECT_EQ(table.place({pedal("D", "4", 5)}), (Ids{2}));
}

TEST(PedalSlotsTest, ReturningPedalGetsItsIdBackBeforeANewcomer) {
  PedalSlots table;
  table.place({pedal("B", "1", 1), pedal("A", "2", 2)});
  table.unplug(0);
  // B returns on another port and sorts after the newcomer, which would otherwise take id 0.
  EXPECT_EQ(table.place({pedal("New", "0", 9), pedal("B", "5", 8)}), (Ids{2, 0}));
}

TEST(PedalSlotsTest, OfTwoIdenticalPedalsTheOneBackOnItsPortGetsItsOwnId) {
  PedalSlots table;
  table.place({pedal("Twin", "1", 1), pedal("Twin", "2", 2)});
  table.unplug(0);
  table.unplug(1);
  EXPECT_EQ(table.place({pedal("Twin", "2", 7)}), (Ids{1}));
  EXPECT_EQ(table.state(0), State::kUnplugged);
}

TEST(PedalSlotsTest, SeventeenthPedalGetsNoId) {
  PedalSlots table;
  std::vector<PedalArrival> arrivals;
  for (int i = 0; i < 17; ++i)
    arrivals.push_back(pedal(std::string(1, static_cast<char>('A' + i)), "9", i));
  const Ids ids = table.place(arrivals);
  EXPECT_EQ(ids[15], 15u);
  EXPECT_EQ(ids[16], std::nullopt);
}

}  // namespace
}  // namespace tessaly::platform
