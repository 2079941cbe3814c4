// Child processes of the end-to-end test: every wait has a limit, and no child outlives the test,
// not even a test that crashes (the kernel signals children whose parent has died).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

using Milliseconds = std::chrono::milliseconds;

struct ChildOptions {
  std::vector<std::string> argv;         // argv[0] without a slash is looked up in PATH
  std::vector<std::string> environment;  // the child's whole environment, NAME=value
  std::string outputFile;                // standard output and error; empty: /dev/null
  int inheritedFd = -1;                  // one more descriptor the child keeps open
  int signalOnParentDeath = SIGKILL;
};

class ChildProcess {
 public:
  explicit ChildProcess(const ChildOptions& options);  // throws when the program cannot start
  ~ChildProcess();                                     // stops the child if it still runs
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }

  // The child's wait status once it has exited, or nothing if it still runs after `limit`.
  std::optional<int> waitForExit(Milliseconds limit);

  // Sends `signal`, gives the child `grace` to go, then kills it. Returns its wait status.
  int stop(int signal, Milliseconds grace);

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

struct RunResult {
  std::optional<int> status;  // nothing: still running at the limit, and killed
  std::string out;
  std::string err;
};

// Runs a program to its end, collecting what it writes; a program that overruns `limit` is
// killed.
RunResult RunToEnd(const std::vector<std::string>& argv,
                   const std::vector<std::string>& environment, Milliseconds limit);

// "exit 3", "signal 11", for messages.
std::string DescribeStatus(const std::optional<int>& status);

// True for a status of a normal exit with code 0.
bool ExitedCleanly(const std::optional<int>& status);

}  // namespace e2e
