// Runs the built brindle tool as a child process and collects what it says.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace cli_test {

struct RunOptions {
  std::string workingFolder;          // empty: the test's own
  std::optional<long> fileSizeLimit;  // RLIMIT_FSIZE for the child, as on a full disk
  bool closeStandardOutput = false;   // the reader of standard output has gone away
};

struct RunResult {
  int exitCode = -1;  // -1 when the child did not exit normally
  int signal = 0;     // the signal that ended it, if one did
  std::string out;
  std::string err;
};

RunResult RunBrindle(const std::vector<std::string>& args, const RunOptions& options = {});

}  // namespace cli_test
