// The one running copy per user, between real processes: each is the small probe program, which
// either becomes the running copy and prints the requests it gets, or hands its file over.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "child_process.h"
#include "probe_lines.h"
#include "running_copy_wire.h"
#include "temp_folder.h"

namespace tessaly::platform {
namespace {

using e2e::ChildOptions;
using e2e::ChildProcess;
using e2e::Milliseconds;
using Clock = std::chrono::steady_clock;

// Generous: a sanitizer build starts slowly, and the machine is shared.
constexpr Milliseconds kStartLimit{20000};
// A copy that does not answer is taken for gone after 5 s.
constexpr Milliseconds kTakeOverLimit{30000};
// The running copy drops a silent connection after 3 s.
constexpr Milliseconds kDropLimit{15000};
constexpr Milliseconds kPollInterval{20};

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// A raw connection to the running copy's socket, for talking to it as no player would.
class RawClient {
 public:
  explicit RawClient(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawClient() { ::close(fd_); }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool connected() const { return connected_; }
  void send(const std::string& bytes) const {
    [[maybe_unused]] const ssize_t ignored = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  }
  // True when the other end closes the connection within `limit`.
  bool closedWithin(Milliseconds limit) const {
    timeval timeout{static_cast<time_t>(limit.count() / 1000),
                    static_cast<suseconds_t>(limit.count() % 1000 * 1000)};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    char byte;
    for (;;) {
      const ssize_t got = ::recv(fd_, &byte, 1, 0);
      if (got == 0 || (got < 0 && errno == ECONNRESET)) return true;
      if (got < 0 && errno != EINTR) return false;  // the time ran out
    }
  }

 private:
  int fd_;
  bool connected_ = false;
};

class RunningCopyTest : public ::testing::Test {
 protected:
  RunningCopyTest() {
    std::filesystem::create_directory(runtime);
    ::chmod(runtime.c_str(), 0700);
    environment.push_back("XDG_RUNTIME_DIR=" + runtime);
    for (const char* name : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
      if (const char* value = std::getenv(name))
        environment.push_back(name + std::string("=") + value);
  }

  // A probe that stays: its output goes to the file `name` in the test's folder.
  std::unique_ptr<ChildProcess> start(const std::string& name, const std::string& file = {}) {
    ChildOptions options;
    options.argv = {PROBE_PATH};
    if (!file.empty()) options.argv.push_back(file);
    options.environment = environment;
    options.outputFile = folder.file(name);
    return std::make_unique<ChildProcess>(options);
  }

  bool waitForOutput(const std::string& name, const std::string& text,
                     Milliseconds limit = kStartLimit) const {
    const auto deadline = Clock::now() + limit;
    while (FileText(folder.file(name)).find(text) == std::string::npos) {
      if (Clock::now() >= deadline) return false;
      std::this_thread::sleep_for(kPollInterval);
    }
    return true;
  }

  e2e::RunResult handOver(const std::vector<std::string>& argv) const {
    return e2e::RunToEnd(argv, environment, kTakeOverLimit);
  }

  testing_support::TempFolder folder;
  const std::string runtime = folder.file("runtime");
  const std::string socketPath = runtime + "/tessaly.socket";
  std::vector<std::string> environment;
};

void ExpectHandedOver(const e2e::RunResult& result) {
  EXPECT_TRUE(e2e::ExitedCleanly(result.status))
      << e2e::DescribeStatus(result.status) << ": " << result.err;
  EXPECT_EQ(result.out, "handed over\n");
}

TEST_F(RunningCopyTest, ALaterStartHandsItsFileToTheRunningCopyAndEnds) {
  const auto first = start("first.out");
  ASSERT_TRUE(waitForOutput("first.out", "running\n")) << FileText(folder.file("first.out"));

  const std::string paths[] = {"/srv/calls/a call from Ünal, 3 pm.vox", "/srv/two\nlines.vox",
                               "/srv/back\\slash.vox", ""};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    ExpectHandedOver(handOver({PROBE_PATH, path}));
    EXPECT_TRUE(waitForOutput("first.out", RequestLine(path) + "\n"))
        << FileText(folder.file("first.out"));
  }
  // The running copy works in a folder of its own: a relative path arrives made absolute.
  std::filesystem::create_directory(folder.file("calls"));
  ExpectHandedOver(handOver(
      {"/bin/sh", "-c", "cd \"$1\" && exec \"$0\" message.vox", PROBE_PATH, folder.file("calls")}));
  EXPECT_TRUE(waitForOutput("first.out", RequestLine(folder.file("calls") + "/message.vox") + "\n"))
      << FileText(folder.file("first.out"));

  // Ended by a signal, the running copy leaves the way clear.
  EXPECT_TRUE(e2e::ExitedCleanly(first->stop(SIGTERM, kStartLimit)));
  EXPECT_FALSE(Exists(socketPath));
  EXPECT_EQ(FileText(folder.file("first.out")).find("handed over"), std::string::npos);
}

TEST_F(RunningCopyTest, AKilledRunningCopyDoesNotBlockTheNextStart) {
  const auto first = start("first.out");
  ASSERT_TRUE(waitForOutput("first.out", "running\n"));
  first->stop(SIGKILL, Milliseconds(0));
  ASSERT_TRUE(Exists(socketPath));  // what it left behind

  const auto second = start("second.out", "/srv/a.vox");
  ASSERT_TRUE(waitForOutput("second.out", "running\n")) << FileText(folder.file("second.out"));
  ExpectHandedOver(handOver({PROBE_PATH, "/srv/b.vox"}));
  EXPECT_TRUE(waitForOutput("second.out", RequestLine("/srv/b.vox") + "\n"));
}

TEST_F(RunningCopyTest, StartsAtTheSameMomentLeaveExactlyOneRunningCopy) {
  constexpr int kStarts = 4;
  const auto output = [](int i) { return "start" + std::to_string(i) + ".out"; };
  const auto file = [](int i) { return "/srv/" + std::to_string(i) + ".vox"; };
  std::vector<std::unique_ptr<ChildProcess>> starts;
  for (int i = 0; i < kStarts; ++i) starts.push_back(start(output(i), file(i)));

  // Every start has said what it became.
  const auto said = [&](const std::string& text) {
    return std::count_if(starts.begin(), starts.end(), [&, i = 0](const auto&) mutable {
      return FileText(folder.file(output(i++))).rfind(text, 0) == 0;
    });
  };
  const auto deadline = Clock::now() + kTakeOverLimit;
  while (said("running\n") + said("handed over\n") < kStarts && Clock::now() < deadline)
    std::this_thread::sleep_for(kPollInterval);

  int running = -1;
  for (int i = 0; i < kStarts; ++i) {
    const std::string text = FileText(folder.file(output(i)));
    if (text.rfind("running\n", 0) == 0) {
      EXPECT_EQ(running, -1) << "two copies run";
      running = i;
      EXPECT_FALSE(starts[i]->waitForExit(Milliseconds(0)));
    } else {
      EXPECT_EQ(text, "handed over\n") << "start " << i;
      const std::optional<int> status = starts[i]->waitForExit(kStartLimit);
      EXPECT_TRUE(e2e::ExitedCleanly(status)) << e2e::DescribeStatus(status);
    }
  }
  ASSERT_NE(running, -1) << "no copy kept running";
  for (int i = 0; i < kStarts; ++i) {
    if (i == running) continue;
    EXPECT_TRUE(waitForOutput(output(running), RequestLine(file(i)) + "\n"));
  }
}

TEST_F(RunningCopyTest, ACopyThatDoesNotAnswerCountsAsGone) {
  // Listens, and never takes a connection or answers: a copy that hangs.
  const int hung = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(hung, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(hung, 4), 0);

  const auto start = Clock::now();
  const auto next = this->start("next.out", "/srv/a.vox");
  EXPECT_TRUE(waitForOutput("next.out", "running\n", kTakeOverLimit));
  EXPECT_LT(Clock::now() - start, kTakeOverLimit);
  ExpectHandedOver(handOver({PROBE_PATH, "/srv/b.vox"}));
  EXPECT_TRUE(waitForOutput("next.out", RequestLine("/srv/b.vox") + "\n"));
  ::close(hung);
}

TEST_F(RunningCopyTest, ACopyTakenForGoneLeavesItsSuccessorsSocketWhenItEnds) {
  const auto stalled = start("stalled.out");
  ASSERT_TRUE(waitForOutput("stalled.out", "running\n"));
  ::kill(stalled->pid(), SIGSTOP);
  const auto successor = start("successor.out");
  ASSERT_TRUE(waitForOutput("successor.out", "running\n", kTakeOverLimit));

  ::kill(stalled->pid(), SIGCONT);
  EXPECT_TRUE(e2e::ExitedCleanly(stalled->stop(SIGTERM, kStartLimit)));
  ExpectHandedOver(handOver({PROBE_PATH, "/srv/c.vox"}));
  EXPECT_TRUE(waitForOutput("successor.out", RequestLine("/srv/c.vox") + "\n"));
}

TEST_F(RunningCopyTest, JunkAtTheSocketOrFromAClientNeverHoldsTheRunningCopyUp) {
  {
    std::ofstream squatter(socketPath);
    squatter << "not a socket";
  }
  const auto first = start("first.out");
  ASSERT_TRUE(waitForOutput("first.out", "running\n")) << FileText(folder.file("first.out"));

  const std::string header(kRequestTag);
  const std::string clients[] = {
      "",                                            // says nothing
      std::string(100, 'x'),                         // not a request
      header + std::string("\xFF\xFF\xFF\xFF", 4),   // claims a path of 4 GiB
      header + std::string("\0\0\0\x64", 4) + "/a",  // stops half-way
  };
  std::vector<std::unique_ptr<RawClient>> connected;
  for (const std::string& bytes : clients) {
    connected.push_back(std::make_unique<RawClient>(socketPath));
    ASSERT_TRUE(connected.back()->connected());
    connected.back()->send(bytes);
  }
  // All of them still connected or just dropped, a real start is answered.
  ExpectHandedOver(handOver({PROBE_PATH, "/srv/a.vox"}));
  EXPECT_TRUE(waitForOutput("first.out", RequestLine("/srv/a.vox") + "\n"));
  for (size_t i = 0; i < connected.size(); ++i)
    EXPECT_TRUE(connected[i]->closedWithin(kDropLimit)) << "client " << i << " still connected";
  EXPECT_EQ(FileText(folder.file("first.out")), "running\n" + RequestLine("/srv/a.vox") + "\n");
}

// Without a runtime folder the socket goes into a folder of the user's own under the temporary
// one; a folder of that name that others may enter is not used at all.
TEST_F(RunningCopyTest, WithoutARuntimeFolderAPrivateTemporaryFolderServes) {
  const std::string temporary = folder.file("tmp");
  std::filesystem::create_directory(temporary);
  environment[0] = "TMPDIR=" + temporary;
  const std::string ours = temporary + "/tessaly-" + std::to_string(::getuid());

  const auto first = start("first.out");
  ASSERT_TRUE(waitForOutput("first.out", "running\n"));
  EXPECT_TRUE(Exists(ours + "/tessaly.socket"));
  ExpectHandedOver(handOver({PROBE_PATH, "/srv/a.vox"}));
  EXPECT_TRUE(waitForOutput("first.out", RequestLine("/srv/a.vox") + "\n"));
  first->stop(SIGTERM, kStartLimit);

  ::chmod(ours.c_str(), 0777);  // as if made by someone else for everyone
  const auto alone = start("alone.out");
  EXPECT_TRUE(waitForOutput("alone.out", "running\n"));
  EXPECT_FALSE(Exists(ours + "/tessaly.socket"));
}

}  // namespace
}  // namespace tessaly::platform
