/*
 * Provides the register and unregister commands. They locate the control library installed with
 * the tool and pass its absolute path to the registration functions. Report then turns the outcome
 * into one line on standard output or one error line.
 */
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "brindle_client.h"
#include "brindle_registration.h"
#include "command.h"
#include "diagnostics.h"

namespace brindle::cli {
namespace {

int Report(const RegistrationOutcome& outcome, const char* done) {
  if (outcome.result != abi::kOk) {
    // The registry path prefixes the error only when the outcome names one; otherwise just the
    // message is printed.
    std::string where = outcome.registryPath.empty() ? "" : outcome.registryPath + ": ";
    PrintError(where + outcome.error);
    return kExitFailure;
  }
  std::printf("%s %s in %s\n", done, outcome.libraryPath.c_str(), outcome.registryPath.c_str());
  return kExitOk;
}

// The control library installed with this tool, where hosts also look for it: beside the
// program or in ../lib, made absolute; empty when neither holds it.
std::string InstalledLibrary() {
  const std::filesystem::path folder = client::ProgramFolder();
  if (folder.empty()) return {};
  for (const std::filesystem::path& candidate :
       {folder / abi::kBrindleLibraryFileName,
        folder / ".." / "lib" / abi::kBrindleLibraryFileName}) {
    std::error_code ec;
    // The error_code overloads keep a missing or unreadable candidate from throwing. A failed
    // canonical returns an empty path, which callers treat as not found.
    if (std::filesystem::is_regular_file(candidate, ec))
      return std::filesystem::canonical(candidate, ec).string();
  }
  return {};
}

int RunRegister(const ParsedArguments&) {
  const std::string library = InstalledLibrary();
  if (library.empty()) {
    PrintError(std::string("cannot find ") + abi::kBrindleLibraryFileName +
               " beside this program or in ../lib");
    return kExitFailure;
  }
  return Report(RegisterBrindle(library), "registered");
}
int RunUnregister(const ParsedArguments&) {
  // Unregistering is attempted even when no library is found, and then an empty path is passed on.
  return Report(UnregisterBrindle(InstalledLibrary()), "unregistered");
}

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
