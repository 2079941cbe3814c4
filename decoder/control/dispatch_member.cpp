/*
 * Implements the name lookup and the argument checks behind each dispatch call, driven by a table
 * of DispatchMember entries. GetIdsOfNames resolves a member name first and then its parameter
 * names to indexes. PrepareArguments picks the parameter list from the member and the kind of
 * call, then converts each Variant through ConvertArgument into the caller's Arguments array. The
 * Set*Result functions fill the reply. Conversion stops at the first bad argument and returns its
 * dispatch error.
 */
#include "dispatch_member.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "ascii_case.h"

namespace brindle::control {
namespace {

using abi::Result;
using abi::Variant;
using abi::VariantType;

// A property put takes one unnamed I2 value, checked like any I2 method argument.
constexpr DispatchParam kPropertyValue = {"", ParamType::kI2};

// Types outside this list get kDispBadVarType before any conversion; kEmpty passes here, but no
// wanted type accepts it, so it later fails as a mismatch.
bool IsKnownType(VariantType type) {
  switch (type) {
    case VariantType::kEmpty:
    case VariantType::kI2:
    case VariantType::kI4:
    case VariantType::kIntPtr:
    case VariantType::kString:
    case VariantType::kRefI2:
    case VariantType::kRefI4:
      return true;
  }
  return false;
}

// Any integer, also one given by reference, where an I2 or I4 is declared, when it fits.
Result ConvertInteger(const Variant& given, int64_t low, int64_t high, int64_t& out) {
  int64_t value = 0;
  switch (given.type) {
    case VariantType::kI2:
      value = given.i2;
      break;
    case VariantType::kI4:
      value = given.i4;
      break;
    case VariantType::kIntPtr:
      value = given.intPtr;
      break;
    case VariantType::kRefI2:
      if (given.refI2 == nullptr) return abi::kPointer;
      value = *given.refI2;
      break;
    case VariantType::kRefI4:
      if (given.refI4 == nullptr) return abi::kPointer;
      value = *given.refI4;
      break;
    default:
      return abi::kDispTypeMismatch;
  }
  // Checked against the declared type's range: an I4 of 40000 given for an I2 gets kDispOverflow,
  // while 300 is accepted and stored in number.
  if (value < low || value > high) return abi::kDispOverflow;
  out = value;
  return abi::kOk;
}

Result ConvertArgument(const Variant& given, ParamType wanted, Argument& out) {
  if (!IsKnownType(given.type)) return abi::kDispBadVarType;
  switch (wanted) {
    case ParamType::kI2:
      return ConvertInteger(given, std::numeric_limits<int16_t>::min(),
                            std::numeric_limits<int16_t>::max(), out.number);
    case ParamType::kI4:
      return ConvertInteger(given, std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max(), out.number);
    case ParamType::kIntPtr:
      // A buffer address: a narrower integer cannot carry one on this platform.
      if (given.type != VariantType::kIntPtr) return abi::kDispTypeMismatch;
      out.number = given.intPtr;
      return abi::kOk;
    case ParamType::kString:
      if (given.type != VariantType::kString) return abi::kDispTypeMismatch;
      // A null string arrives as empty text, so members never see a null pointer here.
      out.text = given.string != nullptr ? given.string : "";
      return abi::kOk;
    case ParamType::kRefI2:
      if (given.type != VariantType::kRefI2) return abi::kDispTypeMismatch;
      if (given.refI2 == nullptr) return abi::kPointer;
      // Only the address is kept: the Argument points at the caller's variable rather than holding
      // a copy of it.
      out.refI2 = given.refI2;
      return abi::kOk;
    case ParamType::kRefI4:
      if (given.type != VariantType::kRefI4) return abi::kDispTypeMismatch;
      if (given.refI4 == nullptr) return abi::kPointer;
      out.refI4 = given.refI4;
      return abi::kOk;
  }
  return abi::kDispTypeMismatch;
}

}  // namespace

// The first member with the id wins; null when none matches.
const DispatchMember* FindMember(std::span<const DispatchMember> members, abi::DispId id) {
  for (const DispatchMember& member : members)
    if (member.id == id) return &member;
  return nullptr;
}

Result GetIdsOfNames(std::span<const DispatchMember> members, const char* const* names,
                     uint32_t count, abi::DispId* ids) {
  if (names == nullptr || ids == nullptr) return abi::kPointer;
  if (count == 0) return abi::kInvalidArg;
  // Every id starts as unknown, so a name that is not matched keeps kDispIdUnknown even when the
  // call fails.
  for (uint32_t i = 0; i < count; ++i) ids[i] = abi::kDispIdUnknown;
  const auto nameAt = [names](uint32_t i) {
    return std::string_view(names[i] != nullptr ? names[i] : "");
  };
  const DispatchMember* found = nullptr;
  // The first name is the member; the remaining names are looked up among that member's parameters
  // only.
  for (const DispatchMember& member : members) {
    if (EqualsIgnoringAsciiCase(member.name, nameAt(0))) {
      found = &member;
      break;
    }
  }
  // An unknown member name fails at once, and every id stays unknown.
  if (found == nullptr) return abi::kDispUnknownName;
  ids[0] = found->id;
  Result result = abi::kOk;
  for (uint32_t i = 1; i < count; ++i) {
    // A parameter's id is its index in the member's list; if two parameter names matched, the
    // later index would be kept.
    for (size_t p = 0; p < found->params.size(); ++p)
      if (EqualsIgnoringAsciiCase(found->params[p].name, nameAt(i)))
        ids[i] = static_cast<abi::DispId>(p);
    // An unmatched parameter name makes the whole result kDispUnknownName, while the ids that did
    // match stay filled in.
    if (ids[i] == abi::kDispIdUnknown) result = abi::kDispUnknownName;
  }
  return result;
}

Result PrepareArguments(const DispatchMember& member, abi::InvokeKind kind, const Variant* args,
                        uint32_t argCount, Arguments& out, uint32_t* argError) {
  std::span<const DispatchParam> params = member.params;
  // A property takes no arguments on a get and one I2 on a put; any other kind, such as a method
  // call on a property or a property call on a method, gets kDispMemberNotFound.
  if (member.isProperty) {
    if (kind == abi::InvokeKind::kPropertyGet) {
      params = {};
    } else if (kind == abi::InvokeKind::kPropertyPut) {
      params = {&kPropertyValue, 1};
    } else {
      return abi::kDispMemberNotFound;
    }
  } else if (kind != abi::InvokeKind::kMethod) {
    return abi::kDispMemberNotFound;
  }
  // The count must match exactly, since there are no optional parameters: zq_FilePosition called
  // with one argument gets kDispBadParamCount.
  if (argCount != params.size()) return abi::kDispBadParamCount;
  if (argCount > 0 && args == nullptr) return abi::kPointer;
  for (uint32_t i = 0; i < argCount; ++i) {
    const Result converted = ConvertArgument(args[i], params[i].type, out[i]);
    if (!abi::Succeeded(converted)) {
      // Only the first failing index is reported, and the slots before it in out are already
      // filled.
      if (argError != nullptr) *argError = i;
      return converted;
    }
  }
  return abi::kOk;
}

Result SetEmptyResult(Variant* result) {
  if (result != nullptr) *result = Variant{};
  return abi::kOk;
}

Result SetI2Result(Variant* result, int16_t value) {
  if (result != nullptr) {
    result->type = VariantType::kI2;
    result->i2 = value;
  }
  return abi::kOk;
}

Result SetI4Result(Variant* result, int32_t value) {
  if (result != nullptr) {
    result->type = VariantType::kI4;
    result->i4 = value;
  }
  return abi::kOk;
}

// The caller frees the copy with ClearVariant, which uses std::free.
Result SetStringResult(Variant* result, std::string_view value) {
  // With no result wanted, nothing is allocated and the call still succeeds.
  if (result == nullptr) return abi::kOk;
  // One byte more than the text for the terminating zero: "abc" takes four bytes.
  auto* copy = static_cast<char*>(std::malloc(value.size() + 1));
  // On allocation failure, result is left untouched.
  if (copy == nullptr) return abi::kOutOfMemory;
  std::memcpy(copy, value.data(), value.size());
  copy[value.size()] = '\0';
  result->type = VariantType::kString;
  result->string = copy;
  return abi::kOk;
}

}  // namespace brindle::control
