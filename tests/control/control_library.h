// The control library as a host sees it: loaded once at run time from the build, and reached
// through its four exports and the interfaces they hand out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "brindle_abi.h"
#include "brindle_client.h"
#include "temp_folder.h"

namespace brindle::testing {

using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;

struct ControlLibrary {
  DllGetClassObjectFunction getClassObject;
  DllCanUnloadNowFunction canUnloadNow;
  DllRegisterServerFunction registerServer;
  DllUnregisterServerFunction unregisterServer;
};

const ControlLibrary& Library();

client::Ref<abi::IClassFactory> Factory(const abi::Guid& clsid);

// A new control from its class factory, as its dispatch interface.
client::Dispatcher NewControl();

// Another interface of the same control; empty when it has none.
template <class T>
client::Ref<T> Query(const client::Dispatcher& control) {
  void* raw = nullptr;
  control.get()->queryInterface(T::kIid, &raw);
  return client::Ref<T>::adopt(static_cast<T*>(raw));
}

// Points XDG_CONFIG_HOME, where the registration file lives, at a folder for one test.
class ScopedConfigHome {
 public:
  explicit ScopedConfigHome(const std::string& folder);
  ~ScopedConfigHome();
  ScopedConfigHome(const ScopedConfigHome&) = delete;
  ScopedConfigHome& operator=(const ScopedConfigHome&) = delete;

 private:
  std::optional<std::string> saved_;
};

std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);

}  // namespace brindle::testing
