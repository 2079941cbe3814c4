/*
 * Starts Xvfb with -displayfd pointing at the write end of a pipe, so the server picks a free
 * display number itself and reports it once it accepts clients. The constructor reads that number
 * under a 20-second deadline, checks it is all digits and keeps it as ":N"; on any failure it
 * stops the server and throws. The destructor stops the server with SIGTERM and a five-second
 * grace. StartWindowManager runs openbox on a display, and callers wait for it separately with
 * XDesktop::waitForWindowManager.
 */
#include "virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace e2e {
namespace {

constexpr Milliseconds kStartLimit{20000};
constexpr Milliseconds kStopGrace{5000};

// Xvfb writes its display number and a newline to the descriptor once it accepts clients.
std::string ReadDisplayNumber(int fd) {
  using Clock = std::chrono::steady_clock;
  // One deadline covers the whole read, and each poll waits only for what is left of it.
  const auto deadline = Clock::now() + kStartLimit;
  std::string text;
  while (text.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<Milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return {};
    pollfd ready = {fd, POLLIN, 0};
    const int polled = ::poll(&ready, 1, static_cast<int>(left));
    if (polled < 0 && errno != EINTR) return {};
    // An interrupted poll or a timeout goes round again, and the next pass finds the deadline
    // passed.
    if (polled <= 0) continue;
    char buffer[32];
    const ssize_t got = ::read(fd, buffer, sizeof(buffer));
    // An interrupted read falls through with nothing appended and polls again.
    if (got == 0 || (got < 0 && errno != EINTR)) return {};  // the server is gone
    if (got > 0) text.append(buffer, static_cast<size_t>(got));
  }
  // Only the text before the first newline is kept: "5\n" gives "5".
  text.resize(text.find('\n'));
  return text;
}

}  // namespace

VirtualDisplay::VirtualDisplay(const std::vector<std::string>& environment,
                               const std::string& logFile, QSize screen) {
  int ready[2];
  // O_CLOEXEC keeps both ends out of programs started by exec; the write end is handed to Xvfb as
  // inheritedFd.
  if (::pipe2(ready, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  try {
    server_ = std::make_unique<ChildProcess>(ChildOptions{
        .argv = {"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0",
                 std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + "x24",
                 "-nolisten", "tcp"},
        .environment = environment,
        .outputFile = logFile,
        .inheritedFd = ready[1],
        // The server removes its lock and socket on SIGTERM; a killed one leaves them behind.
        .signalOnParentDeath = SIGTERM});
  } catch (...) {
    ::close(ready[0]);
    ::close(ready[1]);
    // Both ends are closed before rethrowing, so a failed start leaves no descriptors open.
    throw;
  }
  ::close(ready[1]);  // from now on the read end sees the end of file when the server dies
  const std::string number = ReadDisplayNumber(ready[0]);
  ::close(ready[0]);
  // Empty means timeout, end of file or a read error; any non-digit means the text is not a
  // display number.
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
    // Stopped here because a constructor that throws never reaches the destructor.
    server_->stop(SIGTERM, kStopGrace);
    throw std::runtime_error("Xvfb did not start; its output is in " + logFile);
  }
  name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
  server_->stop(SIGTERM, kStopGrace);
}

std::unique_ptr<ChildProcess> StartWindowManager(const VirtualDisplay& display,
                                                 const std::vector<std::string>& environment,
                                                 const std::string& logFile) {
  ChildOptions manager;
  manager.argv = {"openbox"};
  manager.environment = environment;
  manager.environment.push_back("DISPLAY=" + display.name());
  manager.outputFile = logFile;
  return std::make_unique<ChildProcess>(manager);
}

}  // namespace e2e
