// Reference counting and interface lookup shared by every object the library hands out.
// `Derived` serves its interfaces from findInterface(iid), returning the matching base pointer
// or null; it must be final, as its last release deletes it through this base.
#pragma once

#include <atomic>
#include <cstdint>

#include "brindle_abi.h"
#include "module_use.h"

namespace brindle::control {

template <class Derived, class... Interfaces>
class ObjectBase : public Interfaces... {
 public:
  abi::Result queryInterface(const abi::Guid& iid, void** object) override {
    if (object == nullptr) return abi::kPointer;
    *object = static_cast<Derived*>(this)->findInterface(iid);
    if (*object == nullptr) return abi::kNoInterface;
    addRef();
    return abi::kOk;
  }

  uint32_t addRef() override { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }

  uint32_t release() override {
    const uint32_t left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete static_cast<Derived*>(this);
    return left;
  }

 protected:
  ObjectBase() = default;  // starts with the one reference its creator holds
  ~ObjectBase() = default;

 private:
  std::atomic<uint32_t> refs_{1};
  ModuleUse moduleUse_;
};

}  // namespace brindle::control
