/*
 * Holds the fixed table of _DBrindle members that dispatch looks up by identifier or by name. It
 * lists five I2 properties with no declared parameters, whose get and put argument lists
 * PrepareArguments supplies itself, and ten methods with their parameter names and types. A
 * parameter's position in its list is the identifier GetIdsOfNames reports for its name, so
 * reordering a list changes those identifiers.
 */
#include "brindle_members.h"

namespace brindle::control {
namespace {

namespace dispid = abi::dispid;
using enum ParamType;

constexpr DispatchParam kZqBrindleParams[] = {{"VoxFileIn", kString}, {"WavFileOut", kString}};
constexpr DispatchParam kZqGetWaveHeaderParams[] = {
    {"VoxFileIn", kString},    {"FormatTag", kRefI2},      {"Channels", kRefI2},
    {"SamplesPerSec", kRefI4}, {"AvgBytesPerSec", kRefI4}, {"BlockAlign", kRefI2},
    {"BitsPerSample", kRefI2}, {"CbSize", kRefI2},         {"Size", kRefI4},
    {"Offset", kRefI2}};
constexpr DispatchParam kZqOpenVoxParams[] = {{"VoxFileIn", kString}};
// The buffer address is pointer-sized: a 32-bit value cannot hold an address here.
constexpr DispatchParam kZqReadVoxParams[] = {
    {"PointerToBuffer", kIntPtr}, {"BufferSize", kI4}, {"Volume", kI2}};
constexpr DispatchParam kZqFilePositionParams[] = {{"Offset", kI4}, {"Origin", kI2}};

// Lookups scan this table front to back and names match ignoring ASCII case, so a name such as
// "ZQ_OPENVOX" finds zq_OpenVox.
constexpr DispatchMember kMembers[] = {
    {dispid::kPmsrkhz, "pmsrkhz", true, {}},
    {dispid::kMinhigh, "minhigh", true, {}},
    {dispid::kMinlow, "minlow", true, {}},
    {dispid::kMaxbitlevel, "maxbitlevel", true, {}},
    {dispid::kSlower, "slower", true, {}},
    {dispid::kZqBrindle, "zq_Brindle", false, kZqBrindleParams},
    {dispid::kZqGetWaveHeader, "zq_GetWaveHeader", false, kZqGetWaveHeaderParams},
    {dispid::kZqOpenVox, "zq_OpenVox", false, kZqOpenVoxParams},
    {dispid::kZqCloseVox, "zq_CloseVox", false, {}},
    {dispid::kZqReadVox, "zq_ReadVox", false, kZqReadVoxParams},
    {dispid::kZqDataRemaining, "zq_DataRemaining", false, {}},
    {dispid::kZqFilePosition, "zq_FilePosition", false, kZqFilePositionParams},
    {dispid::kZqFileSz, "zq_FileSz", false, {}},
    {dispid::kVersion, "Version", false, {}},
    {dispid::kAboutBox, "AboutBox", false, {}},
};

// zq_GetWaveHeader has the longest list, ten entries, and every list must fit the kMaxArguments
// slots of Arguments that PrepareArguments fills by index.
static_assert(std::size(kZqGetWaveHeaderParams) <= kMaxArguments);

}  // namespace

std::span<const DispatchMember> BrindleMembers() {
  return kMembers;
}

}  // namespace brindle::control
