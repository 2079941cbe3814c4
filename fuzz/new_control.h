// A control made as hosts make it: the class factory from DllGetClassObject, then an instance.
#pragma once

#include "brindle_abi.h"
#include "fuzz_check.h"

namespace brindle::fuzz {

// The control's dispatch interface, holding one reference.
inline abi::IDispatch* NewControl() {
  void* factory = nullptr;
  FUZZ_CHECK(DllGetClassObject(&abi::kClsidBrindle, &abi::IClassFactory::kIid, &factory) ==
             abi::kOk);
  void* control = nullptr;
  const abi::Result created = static_cast<abi::IClassFactory*>(factory)->createInstance(
      nullptr, abi::IDispatch::kIid, &control);
  static_cast<abi::IClassFactory*>(factory)->release();
  FUZZ_CHECK(created == abi::kOk && control != nullptr);
  return static_cast<abi::IDispatch*>(control);
}

// Releases the last reference; nothing of the library may stay alive after it.
inline void ReleaseLastReference(abi::IObject* object) {
  FUZZ_CHECK(object->release() == 0);
  FUZZ_CHECK(DllCanUnloadNow() == abi::kOk);
}

}  // namespace brindle::fuzz
