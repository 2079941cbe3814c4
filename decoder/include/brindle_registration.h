// Writing and removing the control's entries in the per-user registration file
// (brindle_registry.h). DllRegisterServer and DllUnregisterServer return the result of these;
// the command-line tool calls them directly to tell the user where and why.
#pragma once

#include <string>

#include "brindle_abi.h"

namespace brindle {

struct RegistrationOutcome {
  abi::Result result = abi::kOk;  // kOk, kSelfRegTypeLib or kSelfRegClass
  std::string registryPath;       // the registration file, when it could be named
  std::string libraryPath;        // the library registered (absolute)
  std::string error;              // why it failed, in words for a person; empty on success
};

// Registers the type library, then the control class and its property page, with this
// library's absolute path. All entries are written in one atomic replacement of the file.
RegistrationOutcome RegisterBrindle();

// Removes exactly the entries RegisterBrindle writes and nothing else in the file.
RegistrationOutcome UnregisterBrindle();

}  // namespace brindle
