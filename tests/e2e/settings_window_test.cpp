// The settings across two runs of the built tessaly on a private X server: the rewind seconds
// and the volume changed in the window are in the settings file once the window is closed, and
// the next run's window shows them.
#include <gtest/gtest.h>

#include <QImage>
#include <iostream>
#include <thread>

#include "child_process.h"
#include "form1_layout.h"
#include "image_checks.h"
#include "isolated_environment.h"
#include "temp_folder.h"
#include "virtual_display.h"
#include "x_desktop.h"

namespace e2e {
namespace {

constexpr char kWindowTitle[] = "KORVAN(tm) Tessaly";
// Limits are generous: a sanitizer build starts and draws several times slower.
constexpr Milliseconds kWindowLimit{30000};
constexpr Milliseconds kExitLimit{15000};
constexpr Milliseconds kDrawLimit{20000};
constexpr Milliseconds kPollInterval{100};
constexpr Milliseconds kSettleTime{1000};

constexpr char kRewindSeconds[] = "7";
constexpr int kVolume = 5;

class SettingsWindowTest : public ::testing::Test {
 protected:
  ~SettingsWindowTest() override {
    if (HasFailure())
      std::cerr << "--- tessaly's output:\n" << FileText(folder.file("tessaly.out"));
  }

  std::string settingsText() const {
    return FileText(folder.file("config/DIDEVIROZEDA/settings.ini"));
  }

  std::unique_ptr<ChildProcess> startPlayer(const VirtualDisplay& display) const {
    ChildOptions program;
    // No splash: it would lie over the controls the test clicks for its first moments.
    program.argv = {TESSALY_PATH, "/S"};
    program.environment = environment;
    program.environment.insert(
        program.environment.end(),
        {"DISPLAY=" + display.name(), "QT_QPA_PLATFORM=xcb", "SDL_AUDIODRIVER=dummy"});
    program.outputFile = folder.file("tessaly.out");
    return std::make_unique<ChildProcess>(program);
  }

  void closeAndWait(ChildProcess& player, WindowId window) {
    ASSERT_TRUE(desktop->requestClose(window)) << desktop->lastError();
    const std::optional<int> status = player.waitForExit(kExitLimit);
    EXPECT_TRUE(ExitedCleanly(status)) << "after the window was closed: " << DescribeStatus(status);
    if (!status) player.stop(SIGTERM, kExitLimit);
  }

  testing_support::TempFolder folder;
  const std::vector<std::string> environment = IsolatedEnvironment(folder);
  std::optional<XDesktop> desktop;
};

// Whether the window shows the control in `area` as drawn with the saved values rather than
// with the designed ones: a screenshot is taken until it does, or the limit has passed.
bool ShowsSavedRatherThanDesigned(XDesktop& desktop, WindowId window, const QRect& area,
                                  const QImage& saved, const QImage& designed,
                                  const std::string& path) {
  const auto deadline = std::chrono::steady_clock::now() + kDrawLimit;
  for (;;) {
    QImage shot;
    if (desktop.screenshot(window, path) && shot.load(QString::fromStdString(path)) &&
        DifferingShare(shot, saved, area) < DifferingShare(shot, designed, area))
      return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

TEST_F(SettingsWindowTest, RewindSecondsAndVolumeSetInTheWindowAreThereInTheNextRun) {
  VirtualDisplay display(environment, folder.file("xvfb.out"));
  desktop.emplace(display.name(), environment);
  const std::unique_ptr<ChildProcess> windowManager =
      StartWindowManager(display, environment, folder.file("openbox.out"));
  ASSERT_TRUE(desktop->waitForWindowManager(kWindowLimit)) << desktop->lastError();

  // First run: a fresh configuration, the values changed as a typist would.
  std::unique_ptr<ChildProcess> player = startPlayer(display);
  std::optional<WindowId> window =
      desktop->waitForWindow(player->pid(), kWindowTitle, kWindowLimit);
  ASSERT_TRUE(window) << desktop->lastError();
  const std::optional<QSize> size = desktop->windowSize(*window);
  ASSERT_TRUE(size) << desktop->lastError();
  const std::optional<SecondsAndVolume> saved =
      LayOutSecondsAndVolume(*size, kRewindSeconds, kVolume);
  const std::optional<SecondsAndVolume> designed = LayOutSecondsAndVolume(*size, "2", 16);
  ASSERT_TRUE(saved && designed) << "the window cannot be laid out at " << size->width() << "x"
                                 << size->height();
  ASSERT_TRUE(desktop->activate(*window)) << desktop->lastError();
  ASSERT_TRUE(desktop->click(*window, saved->rewindSeconds.center())) << desktop->lastError();
  ASSERT_TRUE(desktop->keys({"ctrl+a"}) && desktop->type(kRewindSeconds)) << desktop->lastError();
  // A click on the track moves the volume by a page; Home then takes it to 0 whatever it was.
  ASSERT_TRUE(desktop->click(*window, saved->volume.center())) << desktop->lastError();
  std::vector<std::string> steps = {"Home"};
  steps.insert(steps.end(), kVolume, "Right");
  ASSERT_TRUE(desktop->keys(steps)) << desktop->lastError();
  std::this_thread::sleep_for(kSettleTime);
  closeAndWait(*player, *window);

  const std::string afterFirstRun = settingsText();
  EXPECT_NE(afterFirstRun.find("Repeat=7\n"), std::string::npos) << afterFirstRun;
  EXPECT_NE(afterFirstRun.find("Volume=5\n"), std::string::npos) << afterFirstRun;

  // Second run: the window shows them, and closing it untouched saves the same values again.
  player = startPlayer(display);
  window = desktop->waitForWindow(player->pid(), kWindowTitle, kWindowLimit);
  ASSERT_TRUE(window) << desktop->lastError();
  EXPECT_EQ(desktop->windowSize(*window), size);
  const std::string shot = folder.file("second-run.png");
  EXPECT_TRUE(ShowsSavedRatherThanDesigned(*desktop, *window, saved->rewindSeconds, saved->image,
                                           designed->image, shot))
      << "the Rewind Seconds box does not show " << kRewindSeconds;
  EXPECT_TRUE(ShowsSavedRatherThanDesigned(*desktop, *window, saved->volume, saved->image,
                                           designed->image, shot))
      << "the volume slider does not stand at " << kVolume;
  closeAndWait(*player, *window);
  const std::string afterSecondRun = settingsText();
  EXPECT_NE(afterSecondRun.find("Repeat=7\n"), std::string::npos) << afterSecondRun;
  EXPECT_NE(afterSecondRun.find("Volume=5\n"), std::string::npos) << afterSecondRun;
}

}  // namespace
}  // namespace e2e
