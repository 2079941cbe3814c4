#include "ending_requests.h"

#include <fcntl.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <iterator>
#include <stdexcept>

namespace tessaly::platform {
namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The one thing a signal handler may reach: where it writes. -1 while nobody listens.
std::atomic<int> gSignalPipe{-1};

// Only async-signal-safe calls: one byte into a non-blocking pipe. A full pipe drops the byte,
// which is harmless, since the bytes already in it make the call.
void OnEndingSignal(int signal) {
  const int savedErrno = errno;
  const int fd = gSignalPipe.load();
  if (fd >= 0) {
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t ignored = ::write(fd, &byte, 1);
  }
  errno = savedErrno;
}

}  // namespace

EndingRequests::EndingRequests(std::function<void()> onEnd) : onEnd_(std::move(onEnd)) {
  if (gSignalPipe.load() >= 0) throw std::logic_error("the ending signals are taken already");
  if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("no pipe for signals");
  gSignalPipe.store(pipe_[1]);
  notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, &context_,
                   [this] { drainSignals(); });

  struct sigaction action {};
  action.sa_handler = OnEndingSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (size_t i = 0; i < std::size(kEndingSignals); ++i)
    ::sigaction(kEndingSignals[i], &action, &previous_[i]);

  // The session manager asks every program to save its work before the session ends; the
  // session then ends it (or signals it, which finds the window closed already). Direct: the
  // session manager waits for the answer inside this call.
  if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QObject::connect(
        gui, &QGuiApplication::commitDataRequest, &context_,
        [this](QSessionManager&) {
          if (onEnd_) onEnd_();
        },
        Qt::DirectConnection);
  }
}

EndingRequests::~EndingRequests() {
  // Once a signal has begun the ending, the rest of its burst, which may still be on its way,
  // must not cut the ending short: they are ignored from now on.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (size_t i = 0; i < std::size(kEndingSignals); ++i)
    ::sigaction(kEndingSignals[i], signalled_ ? &ignore : &previous_[i], nullptr);
  gSignalPipe.store(-1);
  notifier_.reset();
  ::close(pipe_[0]);
  ::close(pipe_[1]);
}

void EndingRequests::drainSignals() {
  char bytes[64];
  for (;;) {
    const ssize_t got = ::read(pipe_[0], bytes, sizeof bytes);
    if (got > 0 || (got < 0 && errno == EINTR)) continue;
    break;  // empty: every signal so far is in this one call
  }
  signalled_ = true;
  if (onEnd_) onEnd_();
}

}  // namespace tessaly::platform
