// The saved state: its 26 bytes, loading with missing values, and the modified flag.
#include <gtest/gtest.h>

#include <vector>

#include "control_library.h"

namespace brindle::testing {
namespace {

namespace dispid = abi::dispid;
using Bytes = std::vector<uint8_t>;

// The player's instance: 1085 by 1296 HIMETRIC and the five defaults.
const Bytes kPlayerInstance = {0x03, 0x00, 0x01, 0x00,  // version 1.3
                               0x3D, 0x04, 0x00, 0x00,  // width 1085
                               0x10, 0x05, 0x00, 0x00,  // height 1296
                               0x00, 0x00, 0x00, 0x00,  // no stock properties
                               0x06, 0x00,              // pmsrkhz
                               0x00, 0x00,              // minlow
                               0x00, 0x00,              // minhigh
                               0x04, 0x00,              // maxbitlevel
                               0x00, 0x00};             // slower

// Values no change rule would let through, to show that loading bypasses the rules.
const Bytes kUnruly = {0x03, 0x00, 0x01, 0x00, 0xF4, 0x01, 0x00, 0x00, 0x58,
                       0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07, 0x00,
                       0xFD, 0xFF, 0x05, 0x00, 0x00, 0x00, 0x09, 0x00};

// Saves into a 64-byte buffer filled with 0xEE and trims it to the count the control reports, so
// bytes past that count are never compared.
Bytes Save(abi::IPersistState* state, bool clearDirty = true) {
  Bytes bytes(64, 0xEE);
  uint32_t written = 0;
  EXPECT_EQ(state->save(bytes.data(), static_cast<uint32_t>(bytes.size()), &written, clearDirty),
            abi::kOk);
  bytes.resize(written);
  return bytes;
}

// The order here is pmsrkhz, minhigh, minlow, maxbitlevel, slower, which differs from the saved
// bytes, where minlow comes before minhigh.
std::vector<int16_t> Properties(const client::Dispatcher& control) {
  std::vector<int16_t> values;
  for (abi::DispId id :
       {dispid::kPmsrkhz, dispid::kMinhigh, dispid::kMinlow, dispid::kMaxbitlevel, dispid::kSlower})
    values.push_back(control.get(id).i2());
  return values;
}

TEST(BrindleSavedState, PlayerInstanceSavesItsExact26Bytes) {
  const client::Dispatcher control = NewControl();
  const auto state = Query<abi::IPersistState>(control);
  uint32_t sizeMax = 0;
  // The size is fixed, reported before anything is saved.
  EXPECT_EQ(state->getSizeMax(&sizeMax), abi::kOk);
  EXPECT_EQ(sizeMax, 26u);
  // The extent is set to the player's size so the saved bytes match byte for byte.
  ASSERT_EQ(Query<abi::IControl>(control)->setExtent(1085, 1296), abi::kOk);
  EXPECT_EQ(Save(state.get()), kPlayerInstance);

  uint8_t small[25];
  uint32_t written = 0;
  // One byte short of the reported size, so save refuses with kInvalidArg.
  EXPECT_EQ(state->save(small, sizeof small, &written, true), abi::kInvalidArg);
}

TEST(BrindleSavedState, LoadedValuesRoundTripAndBypassTheChangeRules) {
  const client::Dispatcher control = NewControl();
  const auto state = Query<abi::IPersistState>(control);
  // Loading stores each value as given, so values a put would have changed read back unchanged and
  // saving gives the same 26 bytes.
  ASSERT_EQ(state->load(kUnruly.data(), static_cast<uint32_t>(kUnruly.size())), abi::kOk);
  // pmsrkhz 7, minhigh 5, minlow -3, maxbitlevel 0, slower 9, as stored.
  EXPECT_EQ(Properties(control), (std::vector<int16_t>{7, 5, -3, 0, 9}));
  int32_t width = 0, height = 0;
  Query<abi::IControl>(control)->getExtent(&width, &height);
  EXPECT_EQ(width, 500);
  EXPECT_EQ(height, 600);
  EXPECT_EQ(Save(state.get()), kUnruly);
}

TEST(BrindleSavedState, MissingValuesTakeTheirDefaults) {
  struct Case {
    uint32_t length;
    std::vector<int16_t> properties;  // pmsrkhz, minhigh, minlow, maxbitlevel, slower
    int32_t width, height;
  };
  // Each length cuts kUnruly by the layout above: 20 keeps everything through pmsrkhz and minlow;
  // 17 splits pmsrkhz, so it and every later value take defaults; 10 splits the height, so the
  // extent falls back to 2646 by 1323 as well; 0 is accepted and gives all defaults.
  const Case cases[] = {
      {26, {7, 5, -3, 0, 9}, 500, 600},
      {20, {7, 0, -3, 4, 0}, 500, 600},   // pmsrkhz and minlow present
      {17, {6, 0, 0, 4, 0}, 500, 600},    // pmsrkhz cut short
      {10, {6, 0, 0, 4, 0}, 2646, 1323},  // the extent cut short: the default size
      {0, {6, 0, 0, 4, 0}, 2646, 1323},
  };
  for (const Case& c : cases) {
    const client::Dispatcher control = NewControl();
    // Three properties are set to 8 first, so a default in the result proves the load reset them
    // rather than leaving the written value.
    for (abi::DispId id : {dispid::kPmsrkhz, dispid::kMinhigh, dispid::kMaxbitlevel})
      control.put(id, int16_t{8});
    const auto state = Query<abi::IPersistState>(control);
    ASSERT_EQ(state->load(kUnruly.data(), c.length), abi::kOk) << c.length;
    EXPECT_EQ(Properties(control), c.properties) << c.length;
    int32_t width = 0, height = 0;
    Query<abi::IControl>(control)->getExtent(&width, &height);
    EXPECT_EQ(width, c.width) << c.length;
    EXPECT_EQ(height, c.height) << c.length;
  }
}

TEST(BrindleSavedState, StateWithStockPropertiesIsRefusedAndChangesNothing) {
  const client::Dispatcher control = NewControl();
  control.put(dispid::kSlower, int16_t{2});
  Bytes foreign = kPlayerInstance;
  // Byte 12 starts the stock-property field; setting it to 1 makes the load fail with
  // kInvalidData.
  foreign[12] = 0x01;
  const auto state = Query<abi::IPersistState>(control);
  EXPECT_EQ(state->load(foreign.data(), static_cast<uint32_t>(foreign.size())), abi::kInvalidData);
  // The refused load left slower at 2 and the flag set by the earlier put.
  EXPECT_EQ(control.get(dispid::kSlower).i2(), 2);
  EXPECT_EQ(state->isDirty(), abi::kOk);
}

TEST(BrindleSavedState, ModifiedFlagFollowsWritesSavesLoadsAndReset) {
  const client::Dispatcher control = NewControl();
  const auto state = Query<abi::IPersistState>(control);
  // isDirty answers kOk when modified and kFalse when not.
  EXPECT_EQ(state->isDirty(), abi::kFalse);
  control.put(dispid::kMinlow, int16_t{-9});
  EXPECT_EQ(state->isDirty(), abi::kOk);
  // Saving without clearDirty leaves the flag set; saving with it clears the flag.
  Save(state.get(), false);
  EXPECT_EQ(state->isDirty(), abi::kOk);
  Save(state.get(), true);
  EXPECT_EQ(state->isDirty(), abi::kFalse);
  // Changing the extent also marks the control as modified.
  Query<abi::IControl>(control)->setExtent(100, 100);
  EXPECT_EQ(state->isDirty(), abi::kOk);
  // A successful load clears the flag.
  state->load(kPlayerInstance.data(), static_cast<uint32_t>(kPlayerInstance.size()));
  EXPECT_EQ(state->isDirty(), abi::kFalse);

  control.put(dispid::kMaxbitlevel, int16_t{9});
  // initNew restores the five defaults and clears the flag, whatever was written before.
  ASSERT_EQ(state->initNew(), abi::kOk);
  EXPECT_EQ(state->isDirty(), abi::kFalse);
  EXPECT_EQ(Properties(control), (std::vector<int16_t>{6, 0, 0, 4, 0}));
  abi::Guid clsid{};
  EXPECT_EQ(state->getClassId(&clsid), abi::kOk);
  EXPECT_EQ(clsid, abi::kClsidBrindle);
}

}  // namespace
}  // namespace brindle::testing
