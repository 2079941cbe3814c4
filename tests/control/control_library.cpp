/*
 * Loads the control library named by BRINDLE_LIBRARY once per test process and resolves its four
 * exports into a ControlLibrary. On top of those function pointers it builds the helpers the tests
 * share: the class factory for a class id, a new control wrapped as a dispatcher, a guard that
 * points XDG_CONFIG_HOME elsewhere for one scope, and whole-file text reads and writes. Factory
 * and NewControl both go through Library(), so the first of them to run also does the load.
 */
#include "control_library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace brindle::testing {
namespace {

template <class Function>
Function Export(void* library, const char* name) {
  // A missing export becomes an exception naming the symbol, rather than a null function pointer
  // that would crash at its first call.
  void* symbol = ::dlsym(library, name);
  if (symbol == nullptr) throw std::runtime_error(std::string("missing export ") + name);
  return reinterpret_cast<Function>(symbol);
}

}  // namespace

const ControlLibrary& Library() {
  // The function-local static runs this loader once; if it throws, the static stays uninitialized
  // and the next call tries again. The handle is never closed, so the resolved pointers stay valid
  // for the whole run.
  static const ControlLibrary library = [] {
    void* handle = ::dlopen(BRINDLE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) throw std::runtime_error(::dlerror());
    return ControlLibrary{
        Export<DllGetClassObjectFunction>(handle, "DllGetClassObject"),
        Export<DllCanUnloadNowFunction>(handle, "DllCanUnloadNow"),
        Export<DllRegisterServerFunction>(handle, "DllRegisterServer"),
        Export<DllUnregisterServerFunction>(handle, "DllUnregisterServer"),
    };
  }();
  return library;
}

client::Ref<abi::IClassFactory> Factory(const abi::Guid& clsid) {
  void* factory = nullptr;
  EXPECT_EQ(Library().getClassObject(&clsid, &abi::IClassFactory::kIid, &factory), abi::kOk);
  // EXPECT_EQ records a failure without stopping, so the reference handed out by the library is
  // adopted here either way and released when the Ref goes.
  return client::Ref<abi::IClassFactory>::adopt(static_cast<abi::IClassFactory*>(factory));
}

client::Dispatcher NewControl() {
  void* control = nullptr;
  EXPECT_EQ(Factory(abi::kClsidBrindle)->createInstance(nullptr, abi::IDispatch::kIid, &control),
            abi::kOk);
  return client::Dispatcher(
      client::Ref<abi::IDispatch>::adopt(static_cast<abi::IDispatch*>(control)));
}

ScopedConfigHome::ScopedConfigHome(const std::string& folder) {
  // Only a variable that was set is remembered, so the destructor can tell an unset variable apart
  // from an empty one and restore exactly that state.
  if (const char* value = std::getenv("XDG_CONFIG_HOME")) saved_ = value;
  ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
}

ScopedConfigHome::~ScopedConfigHome() {
  if (saved_) {
    ::setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
}

std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void WriteText(const std::string& path, const std::string& text) {
  // The temporary stream is flushed and closed at the end of the statement; a failed open or write
  // is not reported.
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace brindle::testing
