/*
 * Starts and supervises the end-to-end test's child processes on Linux. Spawn does all allocation
 * and PATH lookup before fork. In the child it arms PR_SET_PDEATHSIG, points standard input at
 * /dev/null and output and error at the given descriptors or /dev/null, then execs. Exit code 126
 * means setup failed and 127 that exec failed. ChildProcess owns one child and caches its wait
 * status once Reap collects it, so the child is reaped only once. RunToEnd instead reads both
 * pipes up to a deadline and kills a child that overruns.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "pipe_reader.h"

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// A name with a slash is used as given. Otherwise the first PATH folder holding an executable file
// of that name wins, with a fallback list when PATH is unset.
std::string ResolveProgram(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "/usr/local/bin:/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::filesystem::path candidate = std::filesystem::path(folder) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  throw std::runtime_error(name + " is not installed (not found in PATH)");
}

// The pointers point into the strings themselves, so words must outlive the result and stay
// unchanged; the trailing null ends the list as execve needs.
std::vector<char*> Pointers(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

struct Redirect {
  // -1 in either field means /dev/null.
  int out = -1;  // standard output
  int err = -1;  // standard error
};

// Everything the child needs is prepared before fork: after it, only async-signal-safe calls.
pid_t Spawn(const ChildOptions& options, const Redirect& redirect) {
  std::vector<std::string> argv = options.argv;
  argv.at(0) = ResolveProgram(argv.at(0));
  std::vector<std::string> environment = options.environment;
  const std::vector<char*> argvPointers = Pointers(argv);
  const std::vector<char*> environmentPointers = Pointers(environment);
  // Taken before fork so the child can tell whether the process it was forked from is still its
  // parent.
  const pid_t parent = ::getpid();

  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child > 0) return child;

  // The parent-death signal covers only deaths after it is set, hence the check on the next line.
  if (::prctl(PR_SET_PDEATHSIG, options.signalOnParentDeath) != 0) ::_exit(126);
  if (::getppid() != parent) ::_exit(126);  // the parent died before the line above
  // O_CLOEXEC closes this descriptor itself at exec, while the dup2 copies on 0, 1 and 2 do not
  // carry the flag and stay open. The pipe and output-file descriptors from the parent close the
  // same way.
  const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null < 0 || ::dup2(null, STDIN_FILENO) < 0) ::_exit(126);
  if (::dup2(redirect.out >= 0 ? redirect.out : null, STDOUT_FILENO) < 0) ::_exit(126);
  if (::dup2(redirect.err >= 0 ? redirect.err : null, STDERR_FILENO) < 0) ::_exit(126);
  // Setting the flags to 0 clears FD_CLOEXEC, so this one descriptor survives execve.
  if (options.inheritedFd >= 0 && ::fcntl(options.inheritedFd, F_SETFD, 0) != 0) ::_exit(126);
  ::execve(argvPointers[0], argvPointers.data(), environmentPointers.data());
  ::_exit(127);
}

// With wait false, WNOHANG makes waitpid return 0 while the child runs, which becomes nullopt.
// EINTR retries, and any other failure throws.
std::optional<int> Reap(pid_t pid, bool wait) {
  int status = 0;
  for (;;) {
    const pid_t got = ::waitpid(pid, &status, wait ? 0 : WNOHANG);
    if (got == pid) return status;
    if (got == 0) return std::nullopt;
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
}

}  // namespace

ChildProcess::ChildProcess(const ChildOptions& options) {
  Redirect redirect;
  if (!options.outputFile.empty()) {
    // O_TRUNC empties a file left by an earlier run; O_CLOEXEC keeps it out of other children.
    redirect.out =
        ::open(options.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (redirect.out < 0) throw std::runtime_error("cannot create " + options.outputFile);
    // Both streams share one descriptor, so their output is interleaved in write order.
    redirect.err = redirect.out;
  }
  try {
    pid_ = Spawn(options, redirect);
  } catch (...) {
    if (redirect.out >= 0) ::close(redirect.out);
    throw;
  }
  // The child has its own copies on 1 and 2; the parent closes its copy on success as on failure.
  if (redirect.out >= 0) ::close(redirect.out);
}

ChildProcess::~ChildProcess() {
  // A child not yet reaped is killed at once and reaped, so none is left running or as a zombie.
  if (!status_) stop(SIGKILL, Milliseconds(0));
}

// Polls every 20 ms, and even a zero limit polls once. Once the status is known, later calls
// return it immediately.
std::optional<int> ChildProcess::waitForExit(Milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (!status_) {
    status_ = Reap(pid_, false);
    if (status_ || Clock::now() >= deadline) break;
    std::this_thread::sleep_for(Milliseconds(20));
  }
  return status_;
}

int ChildProcess::stop(int signal, Milliseconds grace) {
  if (status_) return *status_;
  ::kill(pid_, signal);
  // With zero grace this is a single non-blocking check before SIGKILL.
  if (!waitForExit(grace)) {
    ::kill(pid_, SIGKILL);
    status_ = Reap(pid_, true);  // SIGKILL cannot be ignored: this wait ends
  }
  return *status_;
}

RunResult RunToEnd(const std::vector<std::string>& argv,
                   const std::vector<std::string>& environment, Milliseconds limit) {
  int outPipe[2];
  int errPipe[2];
  // O_CLOEXEC keeps every pipe end out of the executed program; only the copies dup2 puts on 1 and
  // 2 survive there.
  if (::pipe2(outPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  if (::pipe2(errPipe, O_CLOEXEC) != 0) {
    ::close(outPipe[0]);
    ::close(outPipe[1]);
    throw std::runtime_error("pipe failed");
  }
  ChildOptions options;
  options.argv = argv;
  options.environment = environment;
  pid_t child = -1;
  try {
    child = Spawn(options, {outPipe[1], errPipe[1]});
  } catch (...) {
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) ::close(fd);
    throw;
  }
  ::close(outPipe[1]);
  ::close(errPipe[1]);

  RunResult result;
  const auto deadline = Clock::now() + limit;
  // ReadToEnd returns false when the deadline passes before both pipes close; the child is then
  // killed and reaped, and status stays empty.
  const bool overran =
      !testing_support::ReadToEnd(outPipe[0], errPipe[0], result.out, result.err, deadline);
  if (overran) {
    ::kill(child, SIGKILL);
    Reap(child, true);
    return result;
  }
  // Both pipes closed: the child has exited, or is about to; a child that handed its pipes on
  // and lives on is killed at the limit.
  while (!result.status && Clock::now() < deadline) {
    // Polled every 10 ms against the same deadline used for reading.
    result.status = Reap(child, false);
    if (!result.status) std::this_thread::sleep_for(Milliseconds(10));
  }
  if (!result.status) {
    ::kill(child, SIGKILL);
    Reap(child, true);
  }
  return result;
}

std::string DescribeStatus(const std::optional<int>& status) {
  if (!status) return "still running";
  if (WIFEXITED(*status)) return "exit " + std::to_string(WEXITSTATUS(*status));
  if (WIFSIGNALED(*status)) return "signal " + std::to_string(WTERMSIG(*status));
  // Any other status is shown as its raw number.
  return "status " + std::to_string(*status);
}

bool ExitedCleanly(const std::optional<int>& status) {
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

}  // namespace e2e
