// The four functions hosts and installers find in the library by name.
#include <new>

#include "brindle_abi.h"
#include "brindle_ctrl.h"
#include "brindle_prop_page.h"
#include "brindle_registration.h"
#include "class_factory.h"
#include "module_use.h"

using brindle::abi::Guid;
using brindle::abi::Result;
namespace abi = brindle::abi;
namespace control = brindle::control;

extern "C" Result DllGetClassObject(const Guid* clsid, const Guid* iid, void** object) {
  if (object == nullptr) return abi::kPointer;
  *object = nullptr;
  if (clsid == nullptr || iid == nullptr) return abi::kPointer;
  control::ClassFactory::CreateFunction create = nullptr;
  if (*clsid == abi::kClsidBrindle) {
    create = control::CBrindleCtrl::Create;
  } else if (*clsid == abi::kClsidBrindlePropPage) {
    create = control::CBrindlePropPage::Create;
  } else {
    return abi::kClassNotAvailable;
  }
  try {
    auto* factory = new control::ClassFactory(create);
    const Result result = factory->queryInterface(*iid, object);
    factory->release();
    return result;
  } catch (const std::bad_alloc&) {
    return abi::kOutOfMemory;
  }
}

extern "C" Result DllCanUnloadNow() {
  return control::ModuleInUse() ? abi::kFalse : abi::kOk;
}

extern "C" Result DllRegisterServer() {
  return brindle::RegisterBrindle().result;
}

extern "C" Result DllUnregisterServer() {
  return brindle::UnregisterBrindle().result;
}
