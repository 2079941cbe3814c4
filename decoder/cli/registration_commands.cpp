#include <cstdio>
#include <string>

#include "brindle_registration.h"
#include "command.h"
#include "diagnostics.h"

namespace brindle::cli {
namespace {

int Report(const RegistrationOutcome& outcome, const char* done) {
  if (outcome.result != abi::kOk) {
    std::string where = outcome.registryPath.empty() ? "" : outcome.registryPath + ": ";
    PrintError(where + outcome.error);
    return kExitFailure;
  }
  std::printf("%s %s in %s\n", done, outcome.libraryPath.c_str(), outcome.registryPath.c_str());
  return kExitOk;
}

int RunRegister(const ParsedArguments&) { return Report(RegisterBrindle(), "registered"); }
int RunUnregister(const ParsedArguments&) { return Report(UnregisterBrindle(), "unregistered"); }

}  // namespace

extern const Command kRegisterCommand = {
    .name = "register",
    .summary = "Register the decoder control for this user",
    .details = "Writes the control's class, ProgID and library path into the per-user\n"
               "registration file (${XDG_CONFIG_HOME:-~/.config}/brindle/registry.ini), so that\n"
               "hosts can create it by its class.\n",
    .run = RunRegister,
};

extern const Command kUnregisterCommand = {
    .name = "unregister",
    .summary = "Remove the decoder control's registration for this user",
    .details = "Removes exactly the entries that register writes; the rest of the file stays.\n",
    .run = RunUnregister,
};

}  // namespace brindle::cli
