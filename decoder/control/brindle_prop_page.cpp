/*
 * Creates the General property page object, which answers only IObject and IPropertyPage and
 * describes itself through getPageInfo.
 */
#include "brindle_prop_page.h"

namespace brindle::control {

abi::IObject* CBrindlePropPage::Create() {
  return new CBrindlePropPage();
}

void* CBrindlePropPage::findInterface(const abi::Guid& iid) {
  if (iid == abi::IObject::kIid || iid == abi::IPropertyPage::kIid)
    return static_cast<abi::IPropertyPage*>(this);
  return nullptr;
}

abi::Result CBrindlePropPage::getPageInfo(abi::PropertyPageInfo* info) {
  // A null info gets kPointer; otherwise the whole struct is overwritten with the fixed page
  // description.
  if (info == nullptr) return abi::kPointer;
  *info = {.dialogId = 200,
           .caption = "General",
           .staticText = "Brindle Control has no settings on this page."};
  return abi::kOk;
}

}  // namespace brindle::control
