/*
 * Formats the tool's one-line error messages and turns errno values into text. It also settles the
 * exit status after a final flush of standard output, where a failed write turns success into
 * failure.
 */
#include "diagnostics.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "command.h"

namespace brindle::cli {

std::string ErrorLine(std::string_view message) {
  return "brindle: " + std::string(message) + "\n";
}

void PrintError(std::string_view message) {
  std::fputs(ErrorLine(message).c_str(), stderr);
}

std::string ErrorText(int error) {
  return std::generic_category().message(error);
}

std::string OpenErrorText(int error) {
  return error == EINVAL ? "not a regular file" : ErrorText(error);
}

int FinishStandardOutput(int status) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  const int error = errno;
  if (error != EPIPE) PrintError("writing standard output failed: " + ErrorText(error));
  // A status that already reports failure is kept; only kExitOk becomes kExitFailure.
  return status == kExitOk ? kExitFailure : status;
}

}  // namespace brindle::cli
