/*
 * Builds objects through the stored create function when a host asks, and counts server locks for
 * DllCanUnloadNow.
 */
#include "class_factory.h"

#include <new>

namespace brindle::control {

abi::Result ClassFactory::createInstance(abi::IObject* outer, const abi::Guid& iid, void** object) {
  if (object == nullptr) return abi::kPointer;
  *object = nullptr;
  if (outer != nullptr) return abi::kNoAggregation;
  abi::IObject* created = nullptr;
  try {
    created = create_();
  } catch (const std::bad_alloc&) {
    return abi::kOutOfMemory;
  }
  // The new object starts with one reference; queryInterface adds one on success and release drops
  // the creator's, so the caller ends up holding the only reference, or the object is deleted when
  // iid is not served.
  const abi::Result result = created->queryInterface(iid, object);
  created->release();
  return result;
}

abi::Result ClassFactory::lockServer(bool lock) {
  if (lock) {
    LockModule();
    return abi::kOk;
  }
  // An unlock with no lock held returns kFail and leaves the count at zero.
  return UnlockModule() ? abi::kOk : abi::kFail;
}

void* ClassFactory::findInterface(const abi::Guid& iid) {
  if (iid == abi::IObject::kIid || iid == abi::IClassFactory::kIid)
    return static_cast<abi::IClassFactory*>(this);
  return nullptr;
}

}  // namespace brindle::control
