// How a dispatch interface describes its members, and the checks every invoke makes before a
// member runs: the kind of call, the number of arguments and their conversion to the declared
// types, as an automation host converts them. A bad call is answered with a dispatch error and
// never reaches the member.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "brindle_abi.h"

namespace brindle::control {

enum class ParamType : uint8_t { kI2, kI4, kIntPtr, kString, kRefI2, kRefI4 };

struct DispatchParam {
  std::string_view name;
  ParamType type;
};

struct DispatchMember {
  abi::DispId id;
  std::string_view name;
  bool isProperty;  // an I2 property, read with a get and written with a put; else a method
  std::span<const DispatchParam> params;  // of a method
};

// An argument converted to its declared type.
struct Argument {
  int64_t number = 0;  // kI2, kI4 and kIntPtr, already range-checked
  std::string text;
  int16_t* refI2 = nullptr;
  int32_t* refI4 = nullptr;

  int16_t i2() const { return static_cast<int16_t>(number); }
  int32_t i4() const { return static_cast<int32_t>(number); }
  intptr_t pointer() const { return static_cast<intptr_t>(number); }
};

inline constexpr size_t kMaxArguments = 10;
using Arguments = std::array<Argument, kMaxArguments>;

const DispatchMember* FindMember(std::span<const DispatchMember> members, abi::DispId id);

abi::Result GetIdsOfNames(std::span<const DispatchMember> members, const char* const* names,
                          uint32_t count, abi::DispId* ids);

// Checks the kind and the count and converts the arguments into `out`; on a bad argument
// *argError (when not null) gets its index.
abi::Result PrepareArguments(const DispatchMember& member, abi::InvokeKind kind,
                             const abi::Variant* args, uint32_t argCount, Arguments& out,
                             uint32_t* argError);

// Results: each overwrites `result` when it is not null.
abi::Result SetEmptyResult(abi::Variant* result);
abi::Result SetI2Result(abi::Variant* result, int16_t value);
abi::Result SetI4Result(abi::Variant* result, int32_t value);
abi::Result SetStringResult(abi::Variant* result, std::string_view value);

}  // namespace brindle::control
