/*
 * Starts the brindle executable at BRINDLE_PATH with fork and execv. Its standard input comes from
 * /dev/null, and its standard output and error go into two pipes. The parent reads both pipes to
 * their end and then waits to learn how the child ended. A failure in the child's setup exits with
 * 126, and a failed exec exits with 127.
 */
#include "brindle_runner.h"

#include "pipe_reader.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace cli_test {
namespace {

struct Pipe {
  int read = -1;
  int write = -1;
};

Pipe MakePipe() {
  int fds[2];
  // O_CLOEXEC keeps these ends out of the brindle process, except where dup2 copies them onto its
  // standard streams.
  if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  return {fds[0], fds[1]};
}

// Between fork and exec only async-signal-safe calls are allowed.
[[noreturn]] void ExecChild(const std::vector<char*>& argv, const RunOptions& options,
                            const Pipe& out, const Pipe& err) {
  const int null = ::open("/dev/null", O_RDONLY);
  if (null < 0 || ::dup2(null, STDIN_FILENO) < 0) ::_exit(126);
  if (::dup2(out.write, STDOUT_FILENO) < 0 || ::dup2(err.write, STDERR_FILENO) < 0) ::_exit(126);
  if (!options.workingFolder.empty() && ::chdir(options.workingFolder.c_str()) != 0) ::_exit(126);
  if (options.fileSizeLimit) {
    const rlimit limit{static_cast<rlim_t>(*options.fileSizeLimit),
                       static_cast<rlim_t>(*options.fileSizeLimit)};
    // Past the limit a write then fails with EFBIG instead of killing the process.
    ::signal(SIGXFSZ, SIG_IGN);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
  }
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

}  // namespace

RunResult RunBrindle(const std::vector<std::string>& args, const RunOptions& options) {
  std::vector<std::string> words = {BRINDLE_PATH};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  const Pipe out = MakePipe();
  const Pipe err = MakePipe();
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) ExecChild(argv, options, out, err);
  ::close(out.write);
  ::close(err.write);
  int outRead = out.read;
  // With the read end closed, the child's writes to standard output fail with EPIPE or raise
  // SIGPIPE.
  if (options.closeStandardOutput) {
    ::close(outRead);
    outRead = -1;
  }

  RunResult result;
  // The parent closed its write ends above, so the reads end when the child's copies close. The
  // reading comes before waitpid because a child blocked on a full pipe would never exit.
  testing_support::ReadToEnd(outRead, err.read, result.out, result.err);
  int status = 0;
  // A wait interrupted by a signal is retried; any other failure throws.
  while (::waitpid(child, &status, 0) < 0)
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

}  // namespace cli_test
