// The class factory handed out by DllGetClassObject: one per request, creating one class.
#pragma once

#include "brindle_abi.h"
#include "object_base.h"

namespace brindle::control {

class ClassFactory final : public ObjectBase<ClassFactory, abi::IClassFactory> {
 public:
  // Makes a new object holding one reference; may throw std::bad_alloc.
  using CreateFunction = abi::IObject* (*)();

  explicit ClassFactory(CreateFunction create) : create_(create) {}

  abi::Result createInstance(abi::IObject* outer, const abi::Guid& iid, void** object) override;
  abi::Result lockServer(bool lock) override;

  void* findInterface(const abi::Guid& iid);

 private:
  friend ObjectBase;
  ~ClassFactory() = default;

  CreateFunction create_;
};

}  // namespace brindle::control
