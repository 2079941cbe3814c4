#include "ending_requests.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <csignal>
#include <thread>

namespace tessaly::platform {
namespace {

constexpr std::chrono::seconds kLimit{10};

// Lets the event loop run until `done` or the limit.
template <typename Condition>
bool RunEventsUntil(Condition done) {
  const auto deadline = std::chrono::steady_clock::now() + kLimit;
  while (!done() && std::chrono::steady_clock::now() < deadline)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

void (*HandlerOf(int signal))(int) {
  struct sigaction now {};
  ::sigaction(signal, nullptr, &now);
  return now.sa_handler;
}

TEST(EndingRequestsTest, EachBurstOfEndingSignalsIsOneCallOnTheGuiThreadFromTheEventLoop) {
  int calls = 0;
  QThread* calledOn = nullptr;
  {
    const EndingRequests ending([&] {
      ++calls;
      calledOn = QThread::currentThread();
    });
    std::raise(SIGTERM);
    std::raise(SIGTERM);
    std::raise(SIGINT);
    EXPECT_EQ(calls, 0) << "called inside the signal handler";
    EXPECT_TRUE(RunEventsUntil([&] { return calls > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledOn, QCoreApplication::instance()->thread());

    // Sent from another thread, as the kernel may deliver it to any.
    std::thread([] { ::kill(::getpid(), SIGHUP); }).join();
    EXPECT_TRUE(RunEventsUntil([&] { return calls > 1; }));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(calledOn, QCoreApplication::instance()->thread());
  }
  // A late signal of the burst, after the ending has run its course, ends nothing another way.
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    EXPECT_EQ(HandlerOf(signal), SIG_IGN);
    std::raise(signal);
    ::signal(signal, SIG_DFL);
  }
}

TEST(EndingRequestsTest, WithoutASignalTheSignalsAreGivenBackAsTheyWere) {
  void (*const before)(int) = HandlerOf(SIGTERM);
  {
    const EndingRequests ending([] {});
    EXPECT_NE(HandlerOf(SIGTERM), before);
  }
  EXPECT_EQ(HandlerOf(SIGTERM), before);
}

}  // namespace
}  // namespace tessaly::platform
