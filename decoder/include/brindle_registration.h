// Writing and removing the control's entries in the per-user registration file
// (brindle_registry.h). DllRegisterServer and DllUnregisterServer return the result of these
// for the library they are in; the command-line tool calls them directly, for the library
// installed beside it, to tell the user where and why.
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

// Registers the type library, then the control class and its property page, served by the
// control library at `library` (an absolute path). All entries are written in one atomic
// replacement of the file.
RegistrationOutcome RegisterBrindle(const std::string& library);

// Removes exactly the entries RegisterBrindle writes and nothing else in the file; `library`
// only names the library in the outcome.
RegistrationOutcome UnregisterBrindle(const std::string& library);

}  // namespace brindle
