// The built tessaly program on a private X server: it opens the sample named on its command
// line, plays it when its Play button is clicked, and ends by itself when its window is closed.
// Its sound goes through SDL's disk driver into a file, which must hold exactly what the
// brindle tool decodes from the same file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <thread>

#include "child_process.h"
#include "form1_layout.h"
#include "image_checks.h"
#include "isolated_environment.h"
#include "other_window.h"
#include "sound_card.h"
#include "temp_folder.h"
#include "virtual_display.h"
#include "x_desktop.h"

namespace e2e {
namespace {

constexpr char kWindowTitle[] = "KORVAN(tm) Tessaly";
// The sample is 6 kHz; the player sends 16-bit mono samples.
constexpr size_t kBytesPerSecond = 2 * 6000;
constexpr size_t kComparedBytes = kBytesPerSecond * 3 / 2;
// Limits are generous: a sanitizer build starts and draws several times slower.
constexpr Milliseconds kDecodeLimit{30000};
constexpr Milliseconds kWindowLimit{30000};
constexpr Milliseconds kDrawLimit{20000};
constexpr Milliseconds kSoundLimit{30000};
constexpr Milliseconds kExitLimit{15000};
constexpr Milliseconds kPlayingBeforeCheck{2000};
constexpr Milliseconds kPollInterval{100};
// Long enough for a window manager to have given the focus to a window that asked for it.
constexpr Milliseconds kSettleTime{1500};
// Pictures from the X server and from the offscreen platform come from the same drawing code;
// a few pixels of tolerance keep a stray antialiasing difference from failing the test.
constexpr double kMostlyEqual = 0.02;

using Bytes = std::vector<uint8_t>;

// The disk driver writes silence while the device waits for its first buffer, and a decoded
// file may start with silence of its own, which cannot be told apart: both are skipped.
Bytes FromFirstSound(const Bytes& pcm) {
  size_t first = 0;
  while (first + 1 < pcm.size() && pcm[first] == 0 && pcm[first + 1] == 0) first += 2;
  return Bytes(pcm.begin() + static_cast<long>(first), pcm.end());
}

std::string Artifact(const std::string& name) {
  std::filesystem::create_directories(ARTIFACT_FOLDER);
  return (std::filesystem::path(ARTIFACT_FOLDER) / name).string();
}

class PlayerWindowTest : public ::testing::Test {
 protected:
  ~PlayerWindowTest() override {
    if (HasFailure()) {
      std::cerr << "--- tessaly's output:\n"
                << FileText(folder.file("tessaly.out")) << "--- Xvfb's output:\n"
                << FileText(folder.file("xvfb.out"));
    }
  }

  // Screenshots until the window shows the sample's path in its file field as this process
  // draws it: the first paint may come before the file is open.
  std::optional<QImage> waitForLoadedWindow(WindowId window, const Form1Layout& layout) {
    const auto deadline = std::chrono::steady_clock::now() + kDrawLimit;
    const std::string path = folder.file("loaded.png");
    for (;;) {
      QImage shot;
      if (desktop->screenshot(window, path) && shot.load(QString::fromStdString(path)) &&
          DifferingShare(shot, layout.image, layout.playerFile) <= kMostlyEqual)
        return shot;
      if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
      std::this_thread::sleep_for(kPollInterval);
    }
  }

  // What the brindle tool decodes from the sample, from its first sound on.
  Bytes decodedSample() {
    const RunResult decoded =
        RunToEnd({BRINDLE_PATH, "decode", SAMPLE_PATH, "-"}, environment, kDecodeLimit);
    EXPECT_TRUE(ExitedCleanly(decoded.status)) << DescribeStatus(decoded.status) << decoded.err;
    return FromFirstSound(Bytes(decoded.out.begin(), decoded.out.end()));
  }

  // What the sound card has received from its first sound on, once that is `bytes` long.
  Bytes waitForSound(size_t bytes) {
    const auto deadline = std::chrono::steady_clock::now() + kSoundLimit;
    for (;;) {
      Bytes heard = FromFirstSound(testing_support::ReadBytes(soundCard));
      if (heard.size() >= bytes || std::chrono::steady_clock::now() >= deadline) return heard;
      std::this_thread::sleep_for(kPollInterval);
    }
  }

  // A window manager on `display`, once it runs; null if it does not come up.
  std::unique_ptr<ChildProcess> startWindowManager(const VirtualDisplay& display) {
    auto windowManager = StartWindowManager(display, environment, folder.file("openbox.out"));
    if (!desktop->waitForWindowManager(kWindowLimit)) return nullptr;
    return windowManager;
  }

  // tessaly on `display` with the sample, its sound going to the disk driver's file.
  ChildOptions playerOptions(const VirtualDisplay& display,
                             const std::vector<std::string>& arguments = {SAMPLE_PATH}) const {
    ChildOptions program;
    program.argv = {TESSALY_PATH};
    program.argv.insert(program.argv.end(), arguments.begin(), arguments.end());
    program.environment = environment;
    program.environment.insert(program.environment.end(),
                               {"DISPLAY=" + display.name(), "QT_QPA_PLATFORM=xcb",
                                "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + soundCard});
    program.outputFile = folder.file("tessaly.out");
    return program;
  }

  // Closes the window as a window manager's close box does: the player must then end by itself,
  // cleanly. One that does not is stopped, so that nothing outlives the test.
  void closeAndExpectCleanExit(ChildProcess& player, WindowId window) {
    ASSERT_TRUE(desktop->requestClose(window)) << desktop->lastError();
    const std::optional<int> status = player.waitForExit(kExitLimit);
    EXPECT_TRUE(ExitedCleanly(status)) << "after the window was closed: " << DescribeStatus(status);
    if (!status) player.stop(SIGTERM, kExitLimit);
  }

  testing_support::TempFolder folder;
  const std::vector<std::string> environment = IsolatedEnvironment(folder);
  const std::string soundCard = folder.file("soundcard.raw");
  const std::string settingsFile = folder.file("config/DIDEVIROZEDA/settings.ini");
  std::optional<XDesktop> desktop;
};

TEST_F(PlayerWindowTest, OpensTheSamplePlaysItFromThePlayButtonAndEndsWhenClosed) {
  const Bytes expected = decodedSample();
  ASSERT_GE(expected.size(), kComparedBytes);

  VirtualDisplay display(environment, folder.file("xvfb.out"));
  desktop.emplace(display.name(), environment);
  ChildProcess player(playerOptions(display));

  const std::optional<WindowId> window =
      desktop->waitForWindow(player.pid(), kWindowTitle, kWindowLimit);
  ASSERT_TRUE(window) << "no window \"" << kWindowTitle
                      << "\" (tessaly: " << DescribeStatus(player.waitForExit(Milliseconds(0)))
                      << "): " << desktop->lastError();
  const std::optional<QSize> size = desktop->windowSize(*window);
  ASSERT_TRUE(size) << desktop->lastError();
  const std::optional<Form1Layout> layout = LayOutForm1(*size, SAMPLE_PATH);
  ASSERT_TRUE(layout) << "the window cannot be laid out at " << size->width() << "x"
                      << size->height();

  const std::optional<QImage> loaded = waitForLoadedWindow(*window, *layout);
  ASSERT_TRUE(loaded) << "the file field does not show " << SAMPLE_PATH << " "
                      << desktop->lastError();
  loaded->save(QString::fromStdString(Artifact("player-loaded.png")));
  EXPECT_EQ(loaded->size(), *size);
  EXPECT_FALSE(IsBlank(*loaded));
  EXPECT_LE(DifferingShare(*loaded, layout->image, layout->play), kMostlyEqual)
      << "the window does not show the Play button where this layout has it";

  ASSERT_TRUE(desktop->click(*window, layout->play.center())) << desktop->lastError();
  std::this_thread::sleep_for(kPlayingBeforeCheck);
  const Bytes heard = waitForSound(kComparedBytes);
  ASSERT_GE(heard.size(), kComparedBytes) << "the sound card received too little sound";
  EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + kComparedBytes, heard.begin()))
      << "the sound card did not receive the decoded samples";

  const std::string playing = Artifact("player-playing.png");
  EXPECT_TRUE(desktop->screenshot(*window, playing)) << desktop->lastError();
  QImage playingShot;
  EXPECT_TRUE(playingShot.load(QString::fromStdString(playing)) && !IsBlank(playingShot));

  closeAndExpectCleanExit(player, *window);
}

// The typist types into another program while the player plays: pressing Play, in any play
// mode, must leave the keyboard focus with that program. (The top-most modes show the window
// again after changing its stays-on-top flag, and a window shown anew takes the focus unless
// it asks not to.)
TEST_F(PlayerWindowTest, PlayInEveryPlayModeLeavesTheKeyboardFocusWithTheTypistsEditor) {
  VirtualDisplay display(environment, folder.file("xvfb.out"));
  desktop.emplace(display.name(), environment);
  const std::unique_ptr<ChildProcess> windowManager = startWindowManager(display);
  ASSERT_TRUE(windowManager) << desktop->lastError();

  ChildProcess player(playerOptions(display));
  const auto playerWindow = [&](bool onlyVisible) {
    return desktop->waitForWindow(player.pid(), kWindowTitle, kWindowLimit, onlyVisible);
  };
  std::optional<WindowId> window = playerWindow(true);
  ASSERT_TRUE(window) << desktop->lastError();
  const std::optional<QSize> size = desktop->windowSize(*window);
  ASSERT_TRUE(size) << desktop->lastError();
  const std::optional<PlayModeControls> controls = LayOutPlayModeControls(*size);
  ASSERT_TRUE(controls);
  ASSERT_TRUE(waitForLoadedWindow(*window, *LayOutForm1(*size, SAMPLE_PATH)));
  const OtherWindow editor(display.name(), "Editor");

  const auto clickIn = [&](const QRect& control) {
    const std::optional<WindowId> shown = playerWindow(true);
    return shown && desktop->click(*shown, control.center());
  };
  // Normal between the others: each top-most mode is then switched on, and off again, anew.
  for (const int mode : {0, 3, 0, 1, 0, 2, 0}) {
    SCOPED_TRACE("play mode " + std::to_string(mode));
    window = playerWindow(false);
    ASSERT_TRUE(window && desktop->activate(*window)) << desktop->lastError();
    for (const QRect& control : {controls->settingsTab, controls->advance, controls->modes[mode],
                                 controls->ok, controls->playerTab})
      ASSERT_TRUE(clickIn(control)) << desktop->lastError();
    // A click gives the player the focus as the button goes down; Play follows on the way up,
    // by which time the typist is back in the editor, as after a pedal press.
    window = playerWindow(true);
    ASSERT_TRUE(window && desktop->press(*window, controls->play.center()));
    ASSERT_TRUE(desktop->activate(editor.id())) << desktop->lastError();
    ASSERT_EQ(desktop->focusedWindow(), editor.id());
    ASSERT_TRUE(desktop->release()) << desktop->lastError();
    std::this_thread::sleep_for(kSettleTime);
    EXPECT_EQ(desktop->focusedWindow(), editor.id());

    window = playerWindow(false);
    ASSERT_TRUE(window && desktop->activate(*window)) << desktop->lastError();
    ASSERT_TRUE(clickIn(controls->stop)) << desktop->lastError();
  }
  window = playerWindow(false);
  ASSERT_TRUE(window);
  closeAndExpectCleanExit(player, *window);
}

// The typist's hands stay in the editor: the hot key (F9 by default) starts the player while
// another program has the keyboard, and stops it again.
TEST_F(PlayerWindowTest, TheHotKeyPlaysAndStopsWhileAnotherWindowHasTheKeyboard) {
  const Bytes expected = decodedSample();
  ASSERT_GE(expected.size(), kComparedBytes);
  std::filesystem::create_directories(std::filesystem::path(settingsFile).parent_path());
  std::ofstream(settingsFile) << "[Control]\nHotKey=1\nFootPedal=0\n";

  VirtualDisplay display(environment, folder.file("xvfb.out"));
  desktop.emplace(display.name(), environment);
  const std::unique_ptr<ChildProcess> windowManager = startWindowManager(display);
  ASSERT_TRUE(windowManager) << desktop->lastError();
  ChildProcess player(playerOptions(display));
  const std::optional<WindowId> window =
      desktop->waitForWindow(player.pid(), kWindowTitle, kWindowLimit);
  ASSERT_TRUE(window) << desktop->lastError();
  const std::optional<QSize> size = desktop->windowSize(*window);
  ASSERT_TRUE(size) << desktop->lastError();
  ASSERT_TRUE(waitForLoadedWindow(*window, *LayOutForm1(*size, SAMPLE_PATH)));

  const OtherWindow editor(display.name(), "Editor");
  ASSERT_TRUE(desktop->activate(editor.id())) << desktop->lastError();
  ASSERT_EQ(desktop->focusedWindow(), editor.id());
  ASSERT_TRUE(desktop->keys({"F9"})) << desktop->lastError();
  const Bytes heard = waitForSound(kComparedBytes);
  ASSERT_GE(heard.size(), kComparedBytes) << "F9 did not start playback";
  EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + kComparedBytes, heard.begin()))
      << "the sound card did not receive the decoded samples";

  ASSERT_TRUE(desktop->keys({"F9"})) << desktop->lastError();
  EXPECT_TRUE(WaitForSilence(soundCard, kSoundLimit)) << "F9 again did not stop playback";
  EXPECT_LT(std::filesystem::file_size(soundCard), expected.size())
      << "the sample played to its end";
  EXPECT_EQ(desktop->focusedWindow(), editor.id());

  closeAndExpectCleanExit(player, *window);
}

// What ends the player from outside (a logout, kill, Ctrl+C in its terminal) ends it as closing
// its window does: once, through the close sequence, and with success.
TEST_F(PlayerWindowTest, EachEndingSignalEndsThePlayerCleanly) {
  VirtualDisplay display(environment, folder.file("xvfb.out"));
  desktop.emplace(display.name(), environment);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    ChildProcess player(playerOptions(display));
    ASSERT_TRUE(desktop->waitForWindow(player.pid(), kWindowTitle, kWindowLimit))
        << desktop->lastError();
    std::filesystem::remove(settingsFile);
    // A second signal while the first is being handled must not end it another way.
    ::kill(player.pid(), signal);
    ::kill(player.pid(), signal);
    const std::optional<int> status = player.waitForExit(kExitLimit);
    EXPECT_TRUE(ExitedCleanly(status)) << DescribeStatus(status);
    EXPECT_TRUE(std::filesystem::exists(settingsFile)) << "the settings were not saved";
  }
}

// The command the desktop runs for a file, from the launcher's Exec line: its program is the
// built tessaly and its %f the file. Empty when the line is missing.
std::vector<std::string> LauncherCommand(const std::string& file) {
  std::istringstream entry(FileText(DESKTOP_ENTRY));
  std::string line;
  while (std::getline(entry, line) && line.rfind("Exec=", 0) != 0) {
  }
  if (line.rfind("Exec=", 0) != 0) return {};
  std::istringstream words(line.substr(5));
  std::vector<std::string> command;
  for (std::string word; words >> word;)
    command.push_back(word == "%f" ? file : command.empty() ? TESSALY_PATH : word);
  return command;
}

// "Open With" on a file while the player runs: the launcher's command hands the file to the
// running player, which shows it, and ends without a window of its own.
TEST_F(PlayerWindowTest, ASecondStartHandsItsFileToTheRunningPlayerAndEnds) {
  VirtualDisplay display(environment, folder.file("xvfb.out"));
  desktop.emplace(display.name(), environment);
  ChildProcess first(playerOptions(display, {"/S"}));
  const std::optional<WindowId> window =
      desktop->waitForWindow(first.pid(), kWindowTitle, kWindowLimit);
  ASSERT_TRUE(window) << desktop->lastError();
  const std::optional<QSize> size = desktop->windowSize(*window);
  ASSERT_TRUE(size) << desktop->lastError();
  const std::optional<Form1Layout> layout = LayOutForm1(*size, SAMPLE_PATH);
  ASSERT_TRUE(layout);

  ChildOptions secondOptions = playerOptions(display);
  secondOptions.argv = LauncherCommand(SAMPLE_PATH);
  ASSERT_EQ(secondOptions.argv, std::vector<std::string>({TESSALY_PATH, SAMPLE_PATH}));
  secondOptions.outputFile = folder.file("second.out");
  ChildProcess second(secondOptions);
  const std::optional<int> status = second.waitForExit(kExitLimit);
  EXPECT_TRUE(ExitedCleanly(status)) << "the second start: " << DescribeStatus(status) << "\n"
                                     << FileText(folder.file("second.out"));
  if (!status) second.stop(SIGTERM, kExitLimit);
  EXPECT_TRUE(waitForLoadedWindow(*window, *layout))
      << "the running player does not show " << SAMPLE_PATH;

  closeAndExpectCleanExit(first, *window);
}

// A laptop screen at twice the scale leaves the window less room than its design asks for: the
// window opens no larger than the screen, and the pages scroll rather than reach past its edge.
TEST_F(PlayerWindowTest, AtTwiceTheScaleTheWindowOpensNoLargerThanASmallScreen) {
  const QSize screen(1280, 800);
  VirtualDisplay display(environment, folder.file("xvfb.out"), screen);
  desktop.emplace(display.name(), environment);
  ChildOptions options = playerOptions(display);
  options.environment.push_back("QT_SCALE_FACTOR=2");
  ChildProcess player(options);
  const std::optional<WindowId> window =
      desktop->waitForWindow(player.pid(), kWindowTitle, kWindowLimit);
  ASSERT_TRUE(window) << desktop->lastError();
  const std::optional<QSize> size = desktop->windowSize(*window);
  ASSERT_TRUE(size) << desktop->lastError();
  EXPECT_LE(size->width(), screen.width());
  EXPECT_LE(size->height(), screen.height());

  closeAndExpectCleanExit(player, *window);
}

}  // namespace
}  // namespace e2e
