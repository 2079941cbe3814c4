/*
 * Checks the start-up path: reading the command line, describing the system, checking the decoder
 * control's version, the log, the splash, the single running copy, and the settings box that turns
 * logging on for the next run. Most tests go through StartUpTest, whose start sets the scripted
 * arguments and runs Main; the outcome is then read from the scripted message boxes, the log file
 * and the form. The scripted boxes record every box shown, can be given answers in advance, and
 * take an onShow hook that lets a test see the player's state at the instant a box appears. Cases
 * are table-driven, and each failure is tagged with the input that caused it.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "brindle_abi.h"
#include "brindle_client.h"
#include "command_line.h"
#include "form1.h"
#include "os_description.h"
#include "start_up_fixture.h"

namespace tessaly {
namespace {

namespace abi = brindle::abi;
namespace fs = std::filesystem;

// Going by the cases, a switch is a slash followed by s, d or m in either case, anywhere inside
// any argument: "-x/Mine" turns on multiple copies and "abc/dEF" turns on logging. An argument
// that names an existing file becomes fileToOpen, and its letters are not read as switches. A path
// that names no file, or that names a folder, is searched for switches like any other argument.
TEST(CommandLine, FindsTheSwitchesAnywhereButInTheFileToOpen) {
  testing_support::TempFolder folder;
  // A file whose path holds all three switches.
  fs::create_directories(folder.path() / "s/d/m");
  const std::string file = folder.file("s/d/m/call.vox");
  testing_support::WriteBytes(file, {0x11});
  const std::string other = folder.file("other.vox");
  testing_support::WriteBytes(other, {0x11});
  struct Case {
    std::vector<std::string> arguments;
    bool noSplash, logging, multipleCopies;
    std::string fileToOpen;
  };
  // With two files only the first becomes fileToOpen, while a switch after them still counts.
  // "/srv/calls/a.vox" names no file, and its "/s" turns the splash off.
  const Case cases[] = {
      {{}, false, false, false, ""},
      {{"/S", "/D", "/M"}, true, true, true, ""},
      {{"/s", "/d"}, true, true, false, ""},
      {{"/s/D/m"}, true, true, true, ""},
      {{"-x/Mine", "abc/dEF"}, false, true, true, ""},
      {{file}, false, false, false, file},
      {{file, other, "/m"}, false, false, true, file},
      {{"/srv/calls/a.vox"}, true, false, false, ""},  // names no file: searched
      {{folder.file("s/d")}, true, true, false, ""},   // a folder is not a file to open
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.arguments);
    const std::string what = ::testing::PrintToString(c.arguments);
    EXPECT_EQ(line.noSplash, c.noSplash) << what;
    EXPECT_EQ(line.logging, c.logging) << what;
    EXPECT_EQ(line.multipleCopies, c.multipleCopies) << what;
    EXPECT_EQ(line.fileToOpen, c.fileToOpen) << what;
  }
  // text keeps the arguments as typed, joined by single spaces, even when one argument holds a
  // space itself.
  EXPECT_EQ(ParseCommandLine({"/d", "a b", "/M"}).text, "/d a b /M");
}

TEST(OsDescription, NamesTheSystemItsReleaseAndItsPatchLevelAsTheBuild) {
  struct Case {
    platform::OsVersionData system;
    const char* description;
  };
  const Case cases[] = {
      {{"Linux", "6.1.0-18-amd64", "#1 SMP"}, "Platform: Linux\r\nVersion: 6.1\r\nBuild: 0"},
      {{"Linux", "5.15.167.4-microsoft-standard-WSL2", ""},
       "Platform: Linux\r\nVersion: 5.15\r\nBuild: 167"},
      {{"Linux", "4.19", ""}, "Platform: Linux\r\nVersion: 4.19\r\nBuild: 0"},
      {{"Linux", "6.1.70000", ""},
       "Platform: Linux\r\nVersion: 6.1\r\nBuild: 4464"},  // low 16 bits
      {{"", "", ""}, "Platform: \r\nVersion: 0.0\r\nBuild: 0"},
  };
  for (const Case& c : cases) {
    // It starts at -1, so the check below proves that the call wrote 0.
    int16_t platformCode = -1;
    EXPECT_EQ(GetOsDescription(c.system, platformCode), c.description) << c.system.release;
    EXPECT_EQ(platformCode, 0) << "not the NT platform";
  }
}

// A decoder control that answers its Version and nothing else.
class VersionOnlyControl final : public abi::IDispatch {
 public:
  explicit VersionOnlyControl(std::string version) : version_(std::move(version)) {}
  // Hands out itself only for the dispatch and base object ids, adding a reference as it does. Any
  // other id sets the out pointer to null and fails.
  abi::Result queryInterface(const abi::Guid& iid, void** object) override {
    if (iid != abi::IDispatch::kIid && iid != abi::IObject::kIid) {
      *object = nullptr;
      return abi::kNoInterface;
    }
    *object = static_cast<abi::IDispatch*>(this);
    addRef();
    return abi::kOk;
  }
  uint32_t addRef() override { return ++references_; }
  // The count only keeps addRef and release in balance. Reaching zero never frees the object.
  uint32_t release() override { return --references_; }  // lives on the test's stack
  // Name lookup always fails, so the caller has to reach Version by its fixed dispid.
  abi::Result getIdsOfNames(const char* const*, uint32_t, abi::DispId*) override {
    return abi::kDispUnknownName;
  }
  abi::Result invoke(abi::DispId member, abi::InvokeKind, const abi::Variant*, uint32_t,
                     abi::Variant* result, uint32_t*) override {
    // Only Version, asked with a result slot, gets an answer. The string is a strdup copy, so it
    // outlives this object's own string.
    if (member != abi::dispid::kVersion || result == nullptr) return abi::kFail;
    result->type = abi::VariantType::kString;
    result->string = ::strdup(version_.c_str());
    return abi::kOk;
  }

 private:
  std::string version_;
  uint32_t references_ = 0;
};

// By the cases, the number is read as a decimal, so "1.10" counts as 1.1 and falls below the
// required version. A lower number, or a letter other than v, is reported. A leading space is
// accepted. The box shows the found text without its spaces and newline.
TEST_F(StartUpTest, AControlOfAnotherVersionIsReportedAndTheProgramRunsOn) {
  struct Case {
    const char* version;
    const char* found;  // empty: accepted
  };
  const Case cases[] = {
      {"1.3v\n", ""},     {" 1.4v\n", ""},    {"2.0v\n", ""},
      {"1.2v\n", "1.2v"}, {"1.3x\n", "1.3x"}, {"1.10v\n", "1.10v"},  // 1.10 reads as 1.1
  };
  for (const Case& c : cases) {
    VersionOnlyControl dispatch(c.version);
    // adopt takes over a reference that already exists rather than adding one, and this addRef
    // supplies it.
    dispatch.addRef();
    BrindleControl control{
        brindle::client::Dispatcher(brindle::client::Ref<abi::IDispatch>::adopt(&dispatch))};
    // Each case gets its own window and Player around the scripted control, so no state carries
    // over from the fixture's player.
    shell::Form1 window;
    Player other(window, control);
    const size_t before = messageBoxes.shown().size();
    // /M allows more than one copy, so the running-copy check does not take part here.
    system.arguments = {"/M"};
    other.Main();
    EXPECT_TRUE(window.isVisible()) << c.version;
    EXPECT_EQ(other.frmSplash && other.frmSplash->isVisible(), *c.found == '\0')
        << c.version << ": the splash closes before the message";
    if (*c.found == '\0') {
      EXPECT_EQ(messageBoxes.shown().size(), before) << c.version;
      continue;
    }
    ASSERT_EQ(messageBoxes.shown().size(), before + 1) << c.version;
    const auto& box = messageBoxes.shown().back();
    EXPECT_EQ(box.title, "KORVAN(tm) Tessaly Invalid Version");
    EXPECT_EQ(box.text, QString("Program reports invalid OCX version.\r\nLooking for 1.3v found ") +
                            c.found + "\r\nPlease contact your Tessaly supplier for support.\r\n");
    EXPECT_EQ(box.style, platform::MB_OK | platform::MB_ICONERROR);
  }
}

// Either /d or a stored box value of 1 turns the log on. The /m switch picks which duplicate-check
// line is written. Every run with the log on also shows the logging-mode warning box, and a run
// with the log off writes no file and shows no box.
TEST_F(StartUpTest, WritesTheStartUpLinesOnlyWithTheLogOn) {
  // The help path is the program folder's parent joined with share/doc/tessaly/README.md.
  const std::string help = (folder.path().parent_path() / "share/doc/tessaly/README.md").string();
  struct Case {
    std::vector<std::string> arguments;
    int logFileBox;
    std::string lines;  // after the header; empty: no log
  };
  const Case cases[] = {
      {{"/S", "/M"}, 0, ""},
      {{"/s", "/d", "/m"}, 0, "Checking for duplicate turned off.\r\n"},
      {{"/S"}, 1, "Checking for duplicate instances.\r\n"},
  };
  for (const Case& c : cases) {
    // The file is removed so that each case starts empty and the no-log case can check that no
    // file exists.
    fs::remove(folder.file("Tessaly.log"));
    const size_t before = messageBoxes.shown().size();
    // "Log File" comes from the stored "Debug".
    ASSERT_TRUE(platform::platform().settingsStore->write(
        "DIDEVIROZEDA", "Control", "Debug", std::to_string(c.logFileBox)));
    // gLogOn is kept on the fixture's player between cases, so it has to be cleared before each
    // start.
    player.log.gLogOn = kFalse;
    start(c.arguments);
    const std::string what = ::testing::PrintToString(c.arguments);
    if (c.lines.empty()) {
      EXPECT_FALSE(fs::exists(folder.file("Tessaly.log"))) << what;
      EXPECT_EQ(messageBoxes.shown().size(), before) << what;
      continue;
    }
    const std::string text = logText();
    // rfind with a start of 0 only matches at offset 0, so this checks that the file begins with
    // the empty line and the run's separator line.
    EXPECT_EQ(text.rfind("\r\n----------- 12-06-2026 07:20:00\r\n", 0), 0u) << what;
    const std::string tail =
        "Build: 0\r\nRequired OCX version is 1.3v\r\nFound OCX Version is 1.3v\r\n" + c.lines +
        "Help files is " + help + "\r\n";
    EXPECT_TRUE(text.ends_with(tail)) << what << "\n" << text;
    ASSERT_EQ(messageBoxes.shown().size(), before + 1) << what;
    EXPECT_EQ(messageBoxes.shown().back().title, "Debug mode");
    EXPECT_EQ(messageBoxes.shown().back().text, "Warning:  You are running in logging mode.");
    EXPECT_EQ(messageBoxes.shown().back().style, platform::MB_OK | platform::MB_ICONEXCLAMATION);
    // Closing the log lets the next case remove the file and open a fresh one.
    player.log.Close();
  }
}

// The first tick unloads the splash, a click on Image2 unloads it at once, and /s keeps it from
// being made at all. Unloading is deferred, so the pending DeferredDelete events are flushed
// before each check that player.frmSplash reads empty.
TEST_F(StartUpTest, TheSplashShowsUntilItsTimerTicksOrItsPictureIsClicked) {
  start({"/M"});
  ASSERT_TRUE(player.frmSplash);
  shell::FrmSplash& splash = *player.frmSplash;
  EXPECT_TRUE(splash.isVisible());
  EXPECT_EQ(splash.lblVersion->text(), " Version 2.0.15");
  EXPECT_EQ(splash.lblProductName->text(), "KORVAN(tm) Tessaly");
  EXPECT_EQ(splash.lblPlatform->text(), "WIN95/98/NT");
  EXPECT_EQ(splash.lblCompanyProduct->text(), "Welcome To");
  EXPECT_EQ(splash.Timer1.interval(), 1500);
  EXPECT_TRUE(splash.testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
  // With manual ticking, tick fires the timer at once, without the 1500 ms wait.
  splash.Timer1.setManualTicking(true);
  splash.Timer1.tick();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(player.frmSplash) << "the first tick unloads it";

  start({"/M"});
  ASSERT_TRUE(player.frmSplash);
  player.frmSplash->Image2->onClick();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(player.frmSplash) << "a click unloads it at once";

  start({"/M", "/s"});
  EXPECT_FALSE(player.frmSplash);
}

TEST_F(StartUpTest, TheLoggingModeMessageComesAfterTheSplashIsHidden) {
  bool splashShown = true;
  // This records whether the splash is visible at the instant any box appears. It starts as true,
  // so the test fails if no box is ever shown.
  messageBoxes.onShow = [&](const QString&) { splashShown = player.frmSplash && player.frmSplash->isVisible(); };
  start({"/D", "/M"});
  EXPECT_EQ(boxTitles(), std::vector<QString>{"Debug mode"});
  EXPECT_FALSE(splashShown);
}

// With the program folder missing, the log goes to the state folder under tessaly/. The help path
// is still built from the program folder's parent, so /nonexistent/bin gives
// /nonexistent/share/doc/…
TEST_F(StartUpTest, AnUnwritableProgramFolderPutsTheLogInTheStateFolder) {
  system.folder = "/nonexistent/bin";
  start({"/S", "/D", "/M"});
  const std::string path = (stateHome.path() / "tessaly/Tessaly.log").string();
  const std::vector<uint8_t> log = testing_support::ReadBytes(path);
  EXPECT_NE(std::string(log.begin(), log.end()).find("Help files is /nonexistent/share/doc/"),
            std::string::npos);

  // The box is unchecked first so that checking it counts as a change, and the Yes answer is
  // queued before the question appears. The question must name the same fallback path.
  form.Check5->setValue(shell::CheckBox::kUnchecked);
  messageBoxes.answerWith(platform::IDYES);
  form.Check5->setValue(shell::CheckBox::kChecked);
  EXPECT_TRUE(messageBoxes.shown().back().text.contains(
      QString::fromStdString("File created will be " + path + "\r\n")));
}

// A log that cannot be opened anywhere, and a running-copy service that fails, stop nothing:
// the steps after them still run.
TEST_F(StartUpTest, AStepThatFailsIsPassedOver) {
  // XDG_STATE_HOME points at a plain file, so the fallback folder cannot be made either, and the
  // running-copy service is set to fail. The log stays on with no file behind it. The help path,
  // the warning box, the pedal state and the visible form show that the steps after these failures
  // still ran.
  system.folder = "/nonexistent/bin";
  const std::string notAFolder = stateHome.path() / "state";
  testing_support::WriteBytes(notAFolder, {});
  const platform::ScopedEnvironmentVariable state("XDG_STATE_HOME", notAFolder.c_str());
  runningCopy.failWith = "no runtime folder";
  start({"/S", "/D"});
  EXPECT_TRUE(player.log.gLogOn);
  EXPECT_EQ(player.log.gLogFile, nullptr);
  EXPECT_EQ(player.helpFile, "/nonexistent/share/doc/tessaly/README.md");
  EXPECT_EQ(boxTitles(), std::vector<QString>{"Debug mode"});
  EXPECT_EQ(player.pedal.gPedalState.dwSize, 52u);
  EXPECT_EQ(player.pedal.gPedalState.dwFlags, 255u);
  EXPECT_TRUE(form.isVisible());
}

TEST_F(StartUpTest, ASecondCopyHandsItsFileToTheRunningOneAndCloses) {
  const std::string file = voxFile(4000);
  int closes = 0;
  // The original handler is captured by value before it is replaced, so the wrapper counts each
  // call and still runs the real close sequence.
  form.onQueryUnload = [&, close = form.onQueryUnload] {
    ++closes;
    close();
  };
  runningCopy.anotherCopyRuns = true;
  start({"/S", "/d", file});
  // Acting on the command-line file is a separate step after Main. Calling it here shows the file
  // is handed to the other copy rather than opened.
  player.openCommandLineFile();
  EXPECT_EQ(runningCopy.handedOver, std::vector<std::string>{file});
  EXPECT_EQ(form.windowTitle(), "... duplicate instance.");
  EXPECT_TRUE(form.isHidden());
  EXPECT_EQ(closes, 1) << "the close sequence runs once";
  EXPECT_FALSE(form.Timer1.enabled()) << "the handed-over file is not opened here";
  // The close sequence has closed the log: later lines of the start are skipped.
  EXPECT_TRUE(logText().ends_with("Checking for duplicate instances.\r\nDuplicate found!\r\n"));
  EXPECT_EQ(boxTitles(), std::vector<QString>{"Debug mode"});
}

// The running-copy service receives the file even when no other copy runs. A request from a later
// start then restores the minimized window, shows it, puts the new path in Text1(3) and enables
// Timer1 so the file is opened.
TEST_F(StartUpTest, TheRunningCopyComesForwardAndOpensTheFileOfALaterStart) {
  const std::string first = voxFile(4000, "first.vox");
  const std::string later = voxFile(6000, "later.vox");
  start({"/S", first});
  player.openCommandLineFile();
  EXPECT_EQ(runningCopy.handedOver, std::vector<std::string>{first});
  EXPECT_EQ(form.Text1(3).text().toStdString(), first);

  form.setWindowState(Qt::WindowMinimized);
  ASSERT_TRUE(runningCopy.requestFromLaterStart(later));
  EXPECT_FALSE(form.windowState() & Qt::WindowMinimized);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.Text1(3).text().toStdString(), later);
  EXPECT_TRUE(form.Timer1.enabled());
}

TEST_F(StartUpTest, WithMultipleCopiesAllowedNoRunningCopyIsLookedFor) {
  runningCopy.anotherCopyRuns = true;
  // "x/mx" names no file, so it is searched, and its "/m" allows multiple copies. Nothing is
  // handed over, later requests are refused, and the log says the check is off.
  start({"/S", "/D", "x/mx"});
  EXPECT_TRUE(runningCopy.handedOver.empty());
  EXPECT_FALSE(runningCopy.requestFromLaterStart("a.vox"));
  EXPECT_TRUE(form.isVisible());
  EXPECT_NE(logText().find("Checking for duplicate turned off.\r\n"), std::string::npos);
}

// Checking Check5 asks first, and a No answer puts the box back to unchecked. While settings are
// loading, the box is checked without a question. The style has No as the default button.
TEST_F(StartUpTest, TheLogFileBoxAsksBeforeTurningTheLogOnForTheNextRun) {
  const std::string question =
      "Warning:  Turning on logging will create a very large file\r\n"
      "for debuging problems and should only be used by qualified personnel.\r\n"
      "File created will be " +
      folder.file("Tessaly.log") +
      "\r\n"
      "Note:  You must restart the program before this change will take effect.\r\n"
      "Continue";
  struct Case {
    const char* what;
    int answer;
    int16_t loadingSettings;
    bool asked;
    int value;
  };
  const Case cases[] = {
      {"Yes", platform::IDYES, kFalse, true, shell::CheckBox::kChecked},
      {"No", platform::IDNO, kFalse, true, shell::CheckBox::kUnchecked},
      {"loading settings", platform::IDNO, kTrue, false, shell::CheckBox::kChecked},
  };
  for (const Case& c : cases) {
    // The box is unchecked first so that each case's check is a real change that runs the handler.
    form.Check5->setValue(shell::CheckBox::kUnchecked);
    const size_t before = messageBoxes.shown().size();
    player.gLoadingSettings = c.loadingSettings;
    messageBoxes.answerWith(c.answer);
    form.Check5->setValue(shell::CheckBox::kChecked);
    EXPECT_EQ(form.Check5->value(), c.value) << c.what;
    ASSERT_EQ(messageBoxes.shown().size(), before + (c.asked ? 1 : 0)) << c.what;
    if (!c.asked) {
      // When no question was asked, the queued answer is still waiting. A dummy box uses it up so
      // that it cannot answer the next case's question.
      messageBoxes.show("", "", 0);  // use up the answer nobody asked for
      continue;
    }
    const auto& box = messageBoxes.shown().back();
    EXPECT_EQ(box.text.toStdString(), question) << c.what;
    EXPECT_EQ(box.style,
              platform::MB_YESNO | platform::MB_ICONEXCLAMATION | platform::MB_DEFBUTTON2);
  }
  EXPECT_FALSE(player.log.gLogOn) << "the box only prepares the next run";
}

TEST_F(StartUpTest, TheLogFileBoxStopsPlaybackBeforeItAsks) {
  open(voxFile(60000));
  play();
  ASSERT_TRUE(player.gPlaying);
  bool playingWhenAsked = true;
  // gPlayStarted is read at the instant the question appears, to prove playback was already
  // stopped by then.
  messageBoxes.onShow = [&](const QString&) { playingWhenAsked = player.gPlayStarted != kFalse; };
  messageBoxes.answerWith(platform::IDNO);
  form.Check5->setValue(shell::CheckBox::kChecked);
  EXPECT_EQ(messageBoxes.shown().size(), 1u);
  EXPECT_FALSE(playingWhenAsked);
  EXPECT_EQ(form.Check5->value(), shell::CheckBox::kUnchecked);
}

}  // namespace
}  // namespace tessaly
