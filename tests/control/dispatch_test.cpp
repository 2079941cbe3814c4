// The dispatch interface: defaults, property rules, names, and how bad calls are answered.
#include <gtest/gtest.h>

#include <vector>

#include "control_library.h"

namespace brindle::testing {
namespace {

namespace dispid = abi::dispid;
using abi::InvokeKind;
using abi::Variant;
using abi::VariantType;

// Builds a variant of any type from one integer: I2 and I4 are narrowed into their own members,
// and every other type, by-reference ones included, keeps the full value in intPtr, which is how
// the addresses of out slots and buffers are passed.
Variant Value(VariantType type, intptr_t value) {
  Variant variant;
  variant.type = type;
  switch (type) {
    case VariantType::kI2:
      variant.i2 = static_cast<int16_t>(value);
      break;
    case VariantType::kI4:
      variant.i4 = static_cast<int32_t>(value);
      break;
    default:
      variant.intPtr = value;
      break;
  }
  return variant;
}

Variant Text(const char* text) {
  Variant variant;
  variant.type = VariantType::kString;
  variant.string = text;
  return variant;
}

// Checks that the read worked and came back as an I2, but still returns the reply's i2 so a loop
// over cases keeps going after a failure.
int16_t Property(const client::Dispatcher& control, abi::DispId id) {
  const client::Reply reply = control.get(id);
  EXPECT_TRUE(reply.ok()) << "property " << id;
  EXPECT_EQ(reply.value().type, VariantType::kI2) << "property " << id;
  return reply.i2();
}

TEST(BrindleDispatch, FreshControlHasDefaultsAndVersion) {
  const client::Dispatcher control = NewControl();
  // These five defaults are the same values the persistence tests expect after initNew.
  EXPECT_EQ(Property(control, dispid::kPmsrkhz), 6);
  EXPECT_EQ(Property(control, dispid::kMinhigh), 0);
  EXPECT_EQ(Property(control, dispid::kMinlow), 0);
  EXPECT_EQ(Property(control, dispid::kMaxbitlevel), 4);
  EXPECT_EQ(Property(control, dispid::kSlower), 0);

  // version is a method, not a property, so it is called rather than read; its text ends in a
  // newline.
  const client::Reply version = control.call(dispid::kVersion);
  ASSERT_EQ(version.status(), abi::kOk);
  ASSERT_EQ(version.value().type, VariantType::kString);
  EXPECT_EQ(version.text(), "1.3v\n");
}

TEST(BrindleDispatch, WritesFollowEachPropertysChangeRule) {
  struct Case {
    abi::DispId id;
    int16_t written, readBack;
  };
  // Rows run in order on one control. pmsrkhz takes 8 but reads 6 after 7, 0 or -8, even when 8
  // was stored just before, so a refused value falls to 6 instead of keeping the last one.
  // maxbitlevel is held to 1..16 (0 and -300 give 1, 17 gives 16), slower to 0..3 (-1 gives 0, 9
  // gives 3), and minhigh and minlow take the whole int16 range.
  const Case cases[] = {
      {dispid::kPmsrkhz, 7, 6},        {dispid::kPmsrkhz, 8, 8},
      {dispid::kPmsrkhz, 0, 6},        {dispid::kPmsrkhz, -8, 6},
      {dispid::kMaxbitlevel, 0, 1},    {dispid::kMaxbitlevel, 17, 16},
      {dispid::kMaxbitlevel, 16, 16},  {dispid::kMaxbitlevel, -300, 1},
      {dispid::kSlower, -1, 0},        {dispid::kSlower, 9, 3},
      {dispid::kSlower, 2, 2},         {dispid::kMinhigh, -5, -5},
      {dispid::kMinlow, 32767, 32767}, {dispid::kMinlow, -32768, -32768},
  };
  const client::Dispatcher control = NewControl();
  for (const Case& c : cases) {
    ASSERT_EQ(control.put(c.id, c.written).status(), abi::kOk);
    EXPECT_EQ(Property(control, c.id), c.readBack) << "id " << c.id << " written " << c.written;
  }
}

TEST(BrindleDispatch, WiderIntegersAreTakenWhenTheyFit) {
  const client::Dispatcher control = NewControl();
  int16_t byReference = 8;
  EXPECT_EQ(control.put(dispid::kMinhigh, int32_t{-1234}).status(), abi::kOk);
  EXPECT_EQ(Property(control, dispid::kMinhigh), -1234);
  // A pointer to an int16 is taken as a by-reference value and read through.
  EXPECT_EQ(control.put(dispid::kPmsrkhz, &byReference).status(), abi::kOk);
  EXPECT_EQ(Property(control, dispid::kPmsrkhz), 8);

  // 40000 is past the int16 range, so the put is refused with an overflow and the earlier -1234
  // stays.
  const client::Reply tooWide = control.put(dispid::kMinhigh, int32_t{40000});
  EXPECT_EQ(tooWide.status(), abi::kDispOverflow);
  EXPECT_EQ(Property(control, dispid::kMinhigh), -1234);
}

TEST(BrindleDispatch, NamesMatchWithoutRegardToCase) {
  struct Case {
    std::vector<const char*> names;
    abi::Result result;
    std::vector<abi::DispId> ids;
  };
  // The first name of a row is the member and the rest are its parameter names, each resolved to
  // the id the control gives it, such as 9 for offset and 0 for VoxFileIn. One unknown name fails
  // the whole call with -1 in its slot; an unknown member makes every following parameter -1 too,
  // and the empty name is never found.
  const Case cases[] = {
      {{"PMSRKHZ"}, abi::kOk, {dispid::kPmsrkhz}},
      {{"MaxBitLevel"}, abi::kOk, {dispid::kMaxbitlevel}},
      {{"zq_readvox"}, abi::kOk, {dispid::kZqReadVox}},
      {{"ZQ_GETWAVEHEADER", "offset", "VoxFileIn"}, abi::kOk, {dispid::kZqGetWaveHeader, 9, 0}},
      {{"version"}, abi::kOk, {dispid::kVersion}},
      {{"aboutbox"}, abi::kOk, {dispid::kAboutBox}},
      {{"zq_ReadVox", "volume", "bogus"}, abi::kDispUnknownName, {dispid::kZqReadVox, 2, -1}},
      {{"zq_Nothing", "Offset"}, abi::kDispUnknownName, {-1, -1}},
      {{""}, abi::kDispUnknownName, {-1}},
  };
  const client::Dispatcher control = NewControl();
  for (const Case& c : cases) {
    // Each slot is preset to 12345 so the comparison proves the control wrote every one, -1
    // included.
    std::vector<abi::DispId> ids(c.names.size(), 12345);
    EXPECT_EQ(control.get()->getIdsOfNames(c.names.data(), static_cast<uint32_t>(c.names.size()),
                                           ids.data()),
              c.result)
        << c.names[0];
    EXPECT_EQ(ids, c.ids) << c.names[0];
  }
}

TEST(BrindleDispatch, BadCallsAreAnsweredWithDispatchErrors) {
  int16_t i2Slot = 0;
  int32_t i4Slot = 0;
  uint8_t buffer[16] = {};
  const Variant anyI2 = Value(VariantType::kI2, 1);
  // The buffer's address goes as a plain pointer-sized integer; the same address as an I4 is
  // refused below.
  const Variant address = Value(VariantType::kIntPtr, reinterpret_cast<intptr_t>(buffer));
  const Variant refI2 = Value(VariantType::kRefI2, reinterpret_cast<intptr_t>(&i2Slot));
  const Variant refI4 = Value(VariantType::kRefI4, reinterpret_cast<intptr_t>(&i4Slot));
  const Variant nullRefI2 = Value(VariantType::kRefI2, 0);
  const Variant path = Text("/nonexistent/x.vox");
  // Builds the ten arguments of zq_GetWaveHeader with only the second one varied, so the three
  // cases that use it all expect argError 1.
  const auto header = [&](Variant formatTag) {
    return std::vector<Variant>{path,  formatTag, refI2, refI4, refI4,
                                refI2, refI2,     refI2, refI4, refI2};
  };
  struct Case {
    const char* what;
    abi::DispId id;
    InvokeKind kind;
    std::vector<Variant> args;
    abi::Result result;
    uint32_t argError;
  };
  // A sentinel argError, so rows that expect it prove the control left the slot alone.
  constexpr uint32_t kNone = 99;
  // argError is the index into args of the refused argument: the volume row names 2 because its
  // third value, 70000, is past the int16 range. The rows also show which check wins: a member
  // used as the wrong kind is not found before its argument count is looked at.
  const Case cases[] = {
      {"unknown id", 99, InvokeKind::kMethod, {}, abi::kDispMemberNotFound, kNone},
      {"id 0", 0, InvokeKind::kPropertyGet, {}, abi::kDispMemberNotFound, kNone},
      {"property called",
       dispid::kPmsrkhz,
       InvokeKind::kMethod,
       {},
       abi::kDispMemberNotFound,
       kNone},
      {"method read",
       dispid::kVersion,
       InvokeKind::kPropertyGet,
       {},
       abi::kDispMemberNotFound,
       kNone},
      {"method written",
       dispid::kZqOpenVox,
       InvokeKind::kPropertyPut,
       {path},
       abi::kDispMemberNotFound,
       kNone},
      {"get with a value",
       dispid::kSlower,
       InvokeKind::kPropertyGet,
       {anyI2},
       abi::kDispBadParamCount,
       kNone},
      {"put without one",
       dispid::kSlower,
       InvokeKind::kPropertyPut,
       {},
       abi::kDispBadParamCount,
       kNone},
      {"read short",
       dispid::kZqReadVox,
       InvokeKind::kMethod,
       {address, anyI2},
       abi::kDispBadParamCount,
       kNone},
      {"close with one",
       dispid::kZqCloseVox,
       InvokeKind::kMethod,
       {anyI2},
       abi::kDispBadParamCount,
       kNone},
      {"volume too wide",
       dispid::kZqReadVox,
       InvokeKind::kMethod,
       {address, Value(VariantType::kI4, 16), Value(VariantType::kI4, 70000)},
       abi::kDispOverflow,
       2},
      {"address as I4",
       dispid::kZqReadVox,
       InvokeKind::kMethod,
       {Value(VariantType::kI4, 4096), Value(VariantType::kI4, 16), anyI2},
       abi::kDispTypeMismatch,
       0},
      {"path as number",
       dispid::kZqOpenVox,
       InvokeKind::kMethod,
       {Value(VariantType::kI4, 5)},
       abi::kDispTypeMismatch,
       0},
      {"offset as text",
       dispid::kZqFilePosition,
       InvokeKind::kMethod,
       {Text("1"), anyI2},
       abi::kDispTypeMismatch,
       0},
      {"offset beyond I4",
       dispid::kZqFilePosition,
       InvokeKind::kMethod,
       {Value(VariantType::kIntPtr, intptr_t{1} << 40), anyI2},
       abi::kDispOverflow,
       0},
      {"unknown type",
       dispid::kPmsrkhz,
       InvokeKind::kPropertyPut,
       {Value(static_cast<VariantType>(77), 8)},
       abi::kDispBadVarType,
       0},
      {"empty value",
       dispid::kPmsrkhz,
       InvokeKind::kPropertyPut,
       {Variant{}},
       abi::kDispTypeMismatch,
       0},
      {"null by-ref value",
       dispid::kMinlow,
       InvokeKind::kPropertyPut,
       {nullRefI2},
       abi::kPointer,
       0},
      {"ref I4 for ref I2", dispid::kZqGetWaveHeader, InvokeKind::kMethod, header(refI4),
       abi::kDispTypeMismatch, 1},
      {"I2 for ref I2", dispid::kZqGetWaveHeader, InvokeKind::kMethod, header(anyI2),
       abi::kDispTypeMismatch, 1},
      {"null out-parameter", dispid::kZqGetWaveHeader, InvokeKind::kMethod, header(nullRefI2),
       abi::kPointer, 1},
  };
  const client::Dispatcher control = NewControl();
  for (const Case& c : cases) {
    // Preset to an I4 so that any write by a refused call shows up as a changed type.
    Variant result = Value(VariantType::kI4, 4242);
    uint32_t argError = kNone;
    EXPECT_EQ(control.get()->invoke(c.id, c.kind, c.args.data(),
                                    static_cast<uint32_t>(c.args.size()), &result, &argError),
              c.result)
        << c.what;
    EXPECT_EQ(argError, c.argError) << c.what;
    EXPECT_EQ(result.type, VariantType::kI4) << c.what << ": the result was touched";
  }
  // A null argument array with a count of one is refused with kPointer rather than read, even with
  // no result or error slot.
  EXPECT_EQ(
      control.get()->invoke(dispid::kZqOpenVox, InvokeKind::kMethod, nullptr, 1, nullptr, nullptr),
      abi::kPointer);
  // None of the refused zq_ReadVox calls wrote into the buffer.
  EXPECT_EQ(buffer[0], 0);
  // None of the refused writes reached a property.
  EXPECT_EQ(Property(control, dispid::kPmsrkhz), 6);
  EXPECT_EQ(Property(control, dispid::kMinlow), 0);
  // The refused puts did not set the modified flag either.
  EXPECT_EQ(Query<abi::IPersistState>(control)->isDirty(), abi::kFalse);
}

}  // namespace
}  // namespace brindle::testing
