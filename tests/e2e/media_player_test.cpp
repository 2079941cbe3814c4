// The built tessaly as a media player on a session bus of the test's own: the desktop's tools
// (gdbus, dbus-monitor and the playerctl client) find it, play and pause it, read what it plays
// and move in it. Its sound goes through SDL's disk driver into a file, which grows only while
// it plays.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <thread>

#include "child_process.h"
#include "isolated_environment.h"
#include "private_session_bus.h"
#include "sound_card.h"
#include "temp_folder.h"
#include "virtual_display.h"

namespace e2e {
namespace {

constexpr char kService[] = "org.mpris.MediaPlayer2.tessaly";
constexpr char kObjectPath[] = "/org/mpris/MediaPlayer2";
constexpr char kPlayerInterface[] = "org.mpris.MediaPlayer2.Player";
// The sample is 6 kHz; the player sends 16-bit mono samples; one VOX byte is 4 of their bytes.
constexpr int64_t kBytesPerSecond = 2 * 6000;
constexpr int64_t kSecond = 1000000;
// Limits are generous: a sanitizer build starts several times slower.
constexpr Milliseconds kLimit{30000};
constexpr Milliseconds kCallLimit{10000};
constexpr Milliseconds kPollInterval{100};

class MediaPlayerTest : public ::testing::Test {
 protected:
  MediaPlayerTest() {
    for (std::string& entry : environment) {
      if (entry.starts_with("DBUS_SESSION_BUS_ADDRESS="))
        entry = "DBUS_SESSION_BUS_ADDRESS=" + bus.address().toStdString();
    }
  }
  ~MediaPlayerTest() override {
    if (HasFailure()) {
      std::cerr << "--- tessaly's output:\n"
                << FileText(folder.file("tessaly.out")) << "--- the bus monitor's output:\n"
                << FileText(folder.file("monitor.out"));
    }
  }

  // The tool's output, once it has ended with success; a failure fails the test.
  std::string run(const std::vector<std::string>& argv) {
    const RunResult result = RunToEnd(argv, environment, kCallLimit);
    EXPECT_TRUE(ExitedCleanly(result.status))
        << argv[0] << " " << argv[1] << ": " << DescribeStatus(result.status) << " " << result.err;
    return result.out;
  }
  // `method` of the player's object, with its interface.
  std::string call(const std::string& method, const std::vector<std::string>& arguments = {}) {
    std::vector<std::string> argv = {"gdbus",         "call",      "--session", "--dest", kService,
                                     "--object-path", kObjectPath, "--method",  method};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return run(argv);
  }
  std::string callPlayer(const std::string& method,
                         const std::vector<std::string>& arguments = {}) {
    return call(std::string(kPlayerInterface) + "." + method, arguments);
  }
  std::string property(const std::string& name) {
    return call("org.freedesktop.DBus.Properties.Get", {kPlayerInterface, name});
  }
  int64_t position() {
    // gdbus answers "(<int64 123456>,)".
    const std::string text = property("Position");
    const size_t number = text.find("int64 ");
    EXPECT_NE(number, std::string::npos) << text;
    if (number == std::string::npos) return -1;
    return std::strtoll(text.c_str() + number + 6, nullptr, 10);
  }
  std::string playerctl(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {"playerctl", "--player=tessaly"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::string out = run(argv);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }

  // Whether `check` comes true within the limit.
  static bool eventually(const std::function<bool()>& check) {
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    while (!check()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(kPollInterval);
    }
    return true;
  }
  // Playing: the sound card receives a second of sound.
  bool soundGrows() {
    const uintmax_t from = SoundCardBytes(soundCard);
    return eventually([&] { return SoundCardBytes(soundCard) >= from + kBytesPerSecond; });
  }

  testing_support::TempFolder folder;
  tessaly::platform::PrivateSessionBus bus;
  std::vector<std::string> environment = IsolatedEnvironment(folder);
  const std::string soundCard = folder.file("soundcard.raw");
};

TEST_F(MediaPlayerTest, DesktopToolsFindPlayPauseSeekAndReadThePlayer) {
  ASSERT_FALSE(bus.address().isEmpty()) << "no dbus-daemon";
  ChildOptions monitorOptions;
  monitorOptions.argv = {"dbus-monitor", "--session",
                         "type='signal',interface='org.freedesktop.DBus.Properties'",
                         "type='signal',member='Seeked'"};
  monitorOptions.environment = environment;
  monitorOptions.outputFile = folder.file("monitor.out");
  ChildProcess monitor(monitorOptions);

  VirtualDisplay display(environment, folder.file("xvfb.out"));
  ChildOptions program;
  program.argv = {TESSALY_PATH, "/S", SAMPLE_PATH};
  program.environment = environment;
  program.environment.insert(program.environment.end(),
                             {"DISPLAY=" + display.name(), "QT_QPA_PLATFORM=xcb",
                              "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + soundCard});
  program.outputFile = folder.file("tessaly.out");
  ChildProcess player(program);

  // On the bus with the sample open.
  ASSERT_TRUE(eventually([&] {
    const RunResult listed = RunToEnd({"playerctl", "--list-all"}, environment, kCallLimit);
    return listed.out == "tessaly\n" &&
           RunToEnd({"playerctl", "--player=tessaly", "status"}, environment, kCallLimit).out ==
               "Paused\n";
  })) << "playerctl does not list the player with its file open";
  const int64_t length =
      static_cast<int64_t>(std::filesystem::file_size(SAMPLE_PATH)) * 4 * kSecond / kBytesPerSecond;
  EXPECT_NEAR(std::stoll(playerctl({"metadata", "mpris:length"})), length, 1);
  EXPECT_EQ(playerctl({"metadata", "xesam:title"}), "voice-message.vox");

  callPlayer("PlayPause");
  EXPECT_TRUE(soundGrows()) << "PlayPause did not start playback";
  EXPECT_NE(property("PlaybackStatus").find("'Playing'"), std::string::npos);
  EXPECT_GT(position(), 0);
  callPlayer("Pause");
  EXPECT_TRUE(WaitForSilence(soundCard, kLimit)) << "Pause did not stop playback";
  EXPECT_NE(property("PlaybackStatus").find("'Paused'"), std::string::npos);

  const int64_t paused = position();
  callPlayer("Seek", {"5000000"});
  // One VOX byte is a third of a millisecond.
  EXPECT_NEAR(position(), paused + 5 * kSecond, 1000);

  playerctl({"play"});
  EXPECT_EQ(playerctl({"status"}), "Playing");
  EXPECT_TRUE(soundGrows()) << "playerctl play did not start playback";
  playerctl({"pause"});
  EXPECT_EQ(playerctl({"status"}), "Paused");
  EXPECT_TRUE(WaitForSilence(soundCard, kLimit)) << "playerctl pause did not stop playback";

  // The monitor has seen the changes as they happened.
  EXPECT_TRUE(eventually([&] {
    const std::string seen = FileText(folder.file("monitor.out"));
    return seen.find("member=PropertiesChanged") != std::string::npos &&
           seen.find("\"Playing\"") != std::string::npos &&
           seen.find("member=Seeked") != std::string::npos;
  }));

  // Quit closes the window as its close box does.
  run({"gdbus", "call", "--session", "--dest", kService, "--object-path", "/org/mpris/MediaPlayer2",
       "--method", "org.mpris.MediaPlayer2.Quit"});
  const std::optional<int> status = player.waitForExit(kLimit);
  EXPECT_TRUE(ExitedCleanly(status)) << "after Quit: " << DescribeStatus(status);
  if (!status) player.stop(SIGTERM, kLimit);
}

}  // namespace
}  // namespace e2e
