// What a host needs to use a control without linking it: find and load the library that serves
// a class, create the object, and call it by dispatch identifier with typed arguments.
//
//   client::Created created = client::CreateInstance(abi::kClsidBrindle);
//   client::Dispatcher brindle(created.object.query<abi::IDispatch>());
//   int16_t opened = brindle.call(abi::dispid::kZqOpenVox, {path}).i2();
//   brindle.call(abi::dispid::kZqReadVox, {client::Arg::Address(buffer), size, volume});
//
// A library that served an object stays loaded for the rest of the process: the object's code
// lives there and may outlive every handle the host keeps.
#pragma once

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "brindle_abi.h"
#include "brindle_registry.h"
#include "host_file.h"

namespace brindle::client {

// Owns one reference to an interface.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(const Ref& other) : pointer_(other.pointer_) {
    if (pointer_ != nullptr) pointer_->addRef();
  }
  Ref(Ref&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  Ref& operator=(Ref other) noexcept {
    std::swap(pointer_, other.pointer_);
    return *this;
  }
  ~Ref() { reset(); }

  // Takes over a reference the caller holds, as every interface pointer handed out carries.
  static Ref adopt(T* pointer) {
    Ref ref;
    ref.pointer_ = pointer;
    return ref;
  }

  void reset() {
    if (pointer_ != nullptr) std::exchange(pointer_, nullptr)->release();
  }
  T* get() const { return pointer_; }
  T* operator->() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

  // The same object's interface U, or an empty reference when it has none.
  template <class U>
  Ref<U> query() const {
    void* raw = nullptr;
    if (pointer_ == nullptr || !abi::Succeeded(pointer_->queryInterface(U::kIid, &raw))) return {};
    return Ref<U>::adopt(static_cast<U*>(raw));
  }

 private:
  T* pointer_ = nullptr;
};

// One typed argument. Strings and by-reference values are borrowed from the caller for the
// duration of the call.
class Arg {
 public:
  Arg(int16_t value) { set(abi::VariantType::kI2).i2 = value; }            // NOLINT
  Arg(int32_t value) { set(abi::VariantType::kI4).i4 = value; }            // NOLINT
  Arg(const char* text) { set(abi::VariantType::kString).string = text; }  // NOLINT
  Arg(const std::string& text) : Arg(text.c_str()) {}                      // NOLINT
  Arg(int16_t* out) { set(abi::VariantType::kRefI2).refI2 = out; }         // NOLINT
  Arg(int32_t* out) { set(abi::VariantType::kRefI4).refI4 = out; }         // NOLINT

  // A buffer address, which travels pointer-sized.
  static Arg Address(const void* buffer) {
    return Arg(abi::VariantType::kIntPtr, reinterpret_cast<intptr_t>(buffer));
  }

  const abi::Variant& variant() const { return value_; }

 private:
  Arg(abi::VariantType type, intptr_t value) { set(type).intPtr = value; }
  abi::Variant& set(abi::VariantType type) {
    value_.type = type;
    return value_;
  }

  abi::Variant value_;
};

// The outcome of one invoke; owns a string result.
class Reply {
 public:
  Reply(abi::Result status, const abi::Variant& value, uint32_t argError)
      : status_(status), value_(value), argError_(argError) {}
  Reply(Reply&& other) noexcept
      : status_(other.status_),
        value_(std::exchange(other.value_, {})),
        argError_(other.argError_) {}
  Reply(const Reply&) = delete;
  Reply& operator=(const Reply&) = delete;
  Reply& operator=(Reply&&) = delete;
  ~Reply() { abi::ClearVariant(value_); }

  abi::Result status() const { return status_; }
  bool ok() const { return abi::Succeeded(status_); }
  uint32_t argError() const { return argError_; }  // the offending argument of a failed call
  const abi::Variant& value() const { return value_; }

  // The result as its declared type; 0 or empty when the call failed or gave another type.
  int16_t i2() const { return value_.type == abi::VariantType::kI2 ? value_.i2 : int16_t{0}; }
  int32_t i4() const {
    if (value_.type == abi::VariantType::kI4) return value_.i4;
    return value_.type == abi::VariantType::kI2 ? value_.i2 : 0;
  }
  std::string text() const {
    return value_.type == abi::VariantType::kString && value_.string != nullptr ? value_.string
                                                                                : "";
  }

 private:
  abi::Result status_;
  abi::Variant value_;
  uint32_t argError_;
};

// Calls a dispatch interface by identifier.
class Dispatcher {
 public:
  Dispatcher() = default;
  explicit Dispatcher(Ref<abi::IDispatch> dispatch) : dispatch_(std::move(dispatch)) {}

  explicit operator bool() const { return static_cast<bool>(dispatch_); }
  abi::IDispatch* get() const { return dispatch_.get(); }

  Reply call(abi::DispId method, std::initializer_list<Arg> args = {}) const {
    return invoke(method, abi::InvokeKind::kMethod, args);
  }
  Reply get(abi::DispId property) const {
    return invoke(property, abi::InvokeKind::kPropertyGet, {});
  }
  Reply put(abi::DispId property, Arg value) const {
    return invoke(property, abi::InvokeKind::kPropertyPut, {value});
  }

  // The identifier of a member name, matched without regard to case; kDispIdUnknown if none.
  abi::DispId idOf(const char* name) const {
    abi::DispId id = abi::kDispIdUnknown;
    if (dispatch_) dispatch_->getIdsOfNames(&name, 1, &id);
    return id;
  }

 private:
  Reply invoke(abi::DispId member, abi::InvokeKind kind, std::initializer_list<Arg> args) const {
    if (!dispatch_) return Reply(abi::kPointer, {}, 0);
    std::vector<abi::Variant> values;
    values.reserve(args.size());
    for (const Arg& arg : args) values.push_back(arg.variant());
    abi::Variant result;
    uint32_t argError = 0;
    const abi::Result status = dispatch_->invoke(
        member, kind, values.data(), static_cast<uint32_t>(values.size()), &result, &argError);
    return Reply(status, result, argError);
  }

  Ref<abi::IDispatch> dispatch_;
};

// The folder of the running program; empty when it cannot be told.
inline std::string ProgramFolder() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  return std::filesystem::path(std::string(path, static_cast<size_t>(length)))
      .parent_path()
      .string();
}

// Where to look for the library of a class, in order: the one registered for it, then the
// control library installed beside the program, in its folder or in ../lib.
inline std::vector<std::string> LibraryCandidates(const abi::Guid& clsid,
                                                  const std::string& programFolder) {
  std::vector<std::string> candidates;
  if (std::string registered = RegisteredLibrary(clsid); !registered.empty())
    candidates.push_back(std::move(registered));
  if (!programFolder.empty()) {
    const std::filesystem::path folder(programFolder);
    candidates.push_back((folder / abi::kBrindleLibraryFileName).string());
    candidates.push_back(
        (folder / ".." / "lib" / abi::kBrindleLibraryFileName).lexically_normal().string());
  }
  return candidates;
}

struct Created {
  Ref<abi::IObject> object;  // empty when no candidate served the class
  abi::Result status = abi::kClassNotRegistered;
  std::string libraryPath;  // the library the object came from
  std::string error;        // each failed attempt, for the log
};

// Creates an object of the class from the first candidate library that serves it.
inline Created CreateInstance(const abi::Guid& clsid,
                              const std::string& programFolder = ProgramFolder()) {
  Created created;
  for (const std::string& path : LibraryCandidates(clsid, programFolder)) {
    const auto fail = [&created, &path](const std::string& why) {
      created.error += (created.error.empty() ? "" : "; ") + path + ": " + why;
    };
    // dlopen would wait on a FIFO for ever: anything but a regular file is passed over.
    if (IsSpecialFile(path)) {
      fail("not a regular file");
      continue;
    }
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      const char* why = ::dlerror();
      fail(why != nullptr ? why : "cannot be loaded");
      continue;
    }
    const auto getClassObject =
        reinterpret_cast<DllGetClassObjectFunction>(::dlsym(library, "DllGetClassObject"));
    void* factory = nullptr;
    const abi::Result status = getClassObject == nullptr
                                   ? abi::kClassNotAvailable
                                   : getClassObject(&clsid, &abi::IClassFactory::kIid, &factory);
    if (abi::Succeeded(status)) {
      const auto factoryRef =
          Ref<abi::IClassFactory>::adopt(static_cast<abi::IClassFactory*>(factory));
      void* object = nullptr;
      created.status = factoryRef->createInstance(nullptr, abi::IObject::kIid, &object);
      if (abi::Succeeded(created.status)) {
        created.object = Ref<abi::IObject>::adopt(static_cast<abi::IObject*>(object));
        created.libraryPath = path;
        created.error.clear();
        return created;
      }
      fail("the class factory failed");
    } else {
      created.status = status;
      fail("does not serve the class");
    }
    const auto canUnloadNow =
        reinterpret_cast<DllCanUnloadNowFunction>(::dlsym(library, "DllCanUnloadNow"));
    if (canUnloadNow != nullptr && canUnloadNow() == abi::kOk) ::dlclose(library);
  }
  if (created.error.empty()) created.error = "no library is known for the class";
  return created;
}

}  // namespace brindle::client
