// The control's property page "General": one static text, no inputs, no properties exchanged.
#pragma once

#include "brindle_abi.h"
#include "object_base.h"

namespace brindle::control {

class CBrindlePropPage final : public ObjectBase<CBrindlePropPage, abi::IPropertyPage> {
 public:
  static abi::IObject* Create();

  void* findInterface(const abi::Guid& iid);

  abi::Result getPageInfo(abi::PropertyPageInfo* info) override;

 private:
  friend ObjectBase;
  CBrindlePropPage() = default;
  ~CBrindlePropPage() = default;
};

}  // namespace brindle::control
