// The four functions hosts and installers find in the library by name: the only symbols the
// library exports, since everything else is built with hidden visibility.
#include <dlfcn.h>

#include <filesystem>
#include <new>
#include <string>
#include <system_error>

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

#define BRINDLE_EXPORT __attribute__((visibility("default")))

namespace {

// The library this code was loaded from, made absolute; empty when it cannot be told.
std::string ThisLibraryPath() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<const void*>(&ThisLibraryPath), &info) == 0 ||
      info.dli_fname == nullptr)
    return {};
  std::error_code ec;
  const std::filesystem::path path = std::filesystem::canonical(info.dli_fname, ec);
  return ec ? std::string{} : path.string();
}

}  // namespace

extern "C" BRINDLE_EXPORT Result DllGetClassObject(const Guid* clsid, const Guid* iid,
                                                   void** object) {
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

extern "C" BRINDLE_EXPORT Result DllCanUnloadNow() {
  return control::ModuleInUse() ? abi::kFalse : abi::kOk;
}

extern "C" BRINDLE_EXPORT Result DllRegisterServer() {
  return brindle::RegisterBrindle(ThisLibraryPath()).result;
}

extern "C" BRINDLE_EXPORT Result DllUnregisterServer() {
  return brindle::UnregisterBrindle(ThisLibraryPath()).result;
}
