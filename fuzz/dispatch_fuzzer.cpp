// The control's dispatch interface as a careless host calls it: any member id, any kind of
// call, any number of arguments of any type and value, with and without a place for the
// result. Addresses and paths are the only values kept sane: a buffer address always points at
// memory as large as the reader may fill, and every path stays inside a scratch folder.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "brindle_abi.h"
#include "brindle_codes.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "new_control.h"
#include "scratch_folder.h"
#include "vox_stream.h"

namespace {

namespace abi = brindle::abi;
namespace dispid = abi::dispid;
using abi::Variant;
using abi::VariantType;
using brindle::fuzz::FuzzInput;

constexpr int kMaxCalls = 32;
constexpr uint32_t kMaxArguments = 12;                         // more than any member takes
constexpr int32_t kLargestWrite = 4 * brindle::kMaxReadBytes;  // a full read's samples
constexpr uint16_t kFirstUnknownType = static_cast<uint16_t>(VariantType::kRefI4) + 1;

constexpr abi::DispId kMembers[] = {
    dispid::kPmsrkhz,    dispid::kMinhigh,   dispid::kMinlow,          dispid::kMaxbitlevel,
    dispid::kSlower,     dispid::kZqBrindle, dispid::kZqGetWaveHeader, dispid::kZqOpenVox,
    dispid::kZqCloseVox, dispid::kZqReadVox, dispid::kZqDataRemaining, dispid::kZqFilePosition,
    dispid::kZqFileSz,   dispid::kVersion,   dispid::kAboutBox};

// Every path an argument can name; all inside the scratch folder.
std::vector<std::string> Paths() {
  using brindle::fuzz::ScratchPath;
  return {ScratchPath("in.vox"),
          ScratchPath("out.wav"),
          ScratchPath("missing.vox"),
          brindle::fuzz::ScratchFolder(),
          "",
          ScratchPath("no/such/folder.wav")};
}

// Conversions may take one another's output as input, each up to eight times larger: files past
// this size start empty again, so that a run of calls cannot grow them without end.
void KeepFilesSmall(const std::vector<std::string>& paths) {
  constexpr off_t kMaxFileBytes = 16 * 1024;
  for (const std::string& path : paths) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > kMaxFileBytes)
      FUZZ_CHECK(::truncate(path.c_str(), 0) == 0);
  }
}

// What one call hands over, alive until the call returns.
struct Call {
  abi::DispId member = 0;
  abi::InvokeKind kind = abi::InvokeKind::kMethod;
  Variant args[kMaxArguments];
  uint32_t argCount = 0;
  int16_t refI2[kMaxArguments] = {};
  int32_t refI4[kMaxArguments] = {};
  std::unique_ptr<uint8_t[]> buffer;
};

// The number an argument carries, or the largest read when it carries none.
int64_t NumberIn(const Variant& value) {
  switch (value.type) {
    case VariantType::kI2:
      return value.i2;
    case VariantType::kI4:
      return value.i4;
    case VariantType::kIntPtr:
      return value.intPtr;
    case VariantType::kRefI2:
      return value.refI2 != nullptr ? *value.refI2 : kLargestWrite;
    case VariantType::kRefI4:
      return value.refI4 != nullptr ? *value.refI4 : kLargestWrite;
    default:
      return kLargestWrite;
  }
}

void TakeArgument(FuzzInput& input, const std::vector<std::string>& paths, Call& call, uint32_t i) {
  Variant& arg = call.args[i];
  switch (input.pick(8)) {
    case 0:
      arg.type = VariantType::kEmpty;
      break;
    case 1:
      arg.type = VariantType::kI2;
      arg.i2 = input.take<int16_t>();
      break;
    case 2:
      arg.type = VariantType::kI4;
      arg.i4 = input.take<int32_t>();
      break;
    case 3:
      arg.type = VariantType::kIntPtr;
      arg.intPtr = input.pick(2);  // null, or 1 for the buffer PlaceBuffer makes
      break;
    case 4: {
      arg.type = VariantType::kString;
      const size_t which = input.pick(paths.size() + 1);
      arg.string = which < paths.size() ? paths[which].c_str() : nullptr;
      break;
    }
    case 5:
      arg.type = VariantType::kRefI2;
      call.refI2[i] = input.take<int16_t>();
      arg.refI2 = input.pick(4) == 0 ? nullptr : &call.refI2[i];
      break;
    case 6:
      arg.type = VariantType::kRefI4;
      call.refI4[i] = input.take<int32_t>();
      arg.refI4 = input.pick(4) == 0 ? nullptr : &call.refI4[i];
      break;
    default:  // a type this model does not know
      arg.type = static_cast<VariantType>(std::max(kFirstUnknownType, input.take<uint16_t>()));
      arg.intPtr = input.take<int32_t>();
      break;
  }
}

// Buffer addresses point at memory exactly as large as a read with these arguments may fill.
void PlaceBuffer(Call& call) {
  int64_t room = kLargestWrite;
  if (call.member == dispid::kZqReadVox && call.argCount >= 2)
    room = std::clamp<int64_t>(NumberIn(call.args[1]), 0, kLargestWrite);
  call.buffer = std::make_unique<uint8_t[]>(static_cast<size_t>(room));
  for (uint32_t i = 0; i < call.argCount; ++i)
    if (call.args[i].type == VariantType::kIntPtr && call.args[i].intPtr == 1)
      call.args[i].intPtr = reinterpret_cast<intptr_t>(call.buffer.get());
}

void Invoke(FuzzInput& input, const std::vector<std::string>& paths, abi::IDispatch* control) {
  KeepFilesSmall(paths);
  Call call;
  const size_t which = input.pick(std::size(kMembers) + 1);
  call.member = which < std::size(kMembers) ? kMembers[which] : input.take<int32_t>();
  const abi::InvokeKind kinds[] = {abi::InvokeKind::kMethod, abi::InvokeKind::kPropertyGet,
                                   abi::InvokeKind::kPropertyPut};
  const size_t kind = input.pick(std::size(kinds) + 1);
  call.kind =
      kind < std::size(kinds) ? kinds[kind] : static_cast<abi::InvokeKind>(input.take<int8_t>());
  call.argCount = static_cast<uint32_t>(input.pick(kMaxArguments + 1));
  for (uint32_t i = 0; i < call.argCount; ++i) TakeArgument(input, paths, call, i);
  PlaceBuffer(call);

  const bool noArgs = input.pick(16) == 0;
  const bool noResult = input.pick(8) == 0;
  Variant result;
  uint32_t argError = 0;
  const abi::Result status =
      control->invoke(call.member, call.kind, noArgs ? nullptr : call.args, call.argCount,
                      noResult ? nullptr : &result, noResult ? nullptr : &argError);
  if (!abi::Succeeded(status)) {
    FUZZ_CHECK(result.type == VariantType::kEmpty);
    FUZZ_CHECK(argError <= call.argCount);
  }
  if (result.type == VariantType::kString) FUZZ_CHECK(result.string != nullptr);
  abi::ClearVariant(result);
}

void LookUpNames(FuzzInput& input, abi::IDispatch* control) {
  std::string names[4];
  const char* pointers[4];
  const uint32_t count = static_cast<uint32_t>(input.pick(5));
  for (uint32_t i = 0; i < count; ++i) {
    names[i] = input.takeBytes(24);
    pointers[i] = input.pick(8) == 0 ? nullptr : names[i].c_str();
  }
  abi::DispId ids[4] = {};
  control->getIdsOfNames(pointers, count, ids);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<std::string> paths = Paths();
  // The voice file the calls may open, convert or overwrite, the same for every input.
  static const std::string voice(1024, '\x5a');
  brindle::fuzz::WriteScratchFile(paths[0], voice);

  FuzzInput input(data, size);
  abi::IDispatch* control = brindle::fuzz::NewControl();
  for (int i = 0; i < kMaxCalls && !input.empty(); ++i) {
    if (input.pick(8) == 0) {
      LookUpNames(input, control);
    } else {
      Invoke(input, paths, control);
    }
  }
  brindle::fuzz::ReleaseLastReference(control);
  return 0;
}
