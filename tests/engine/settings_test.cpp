// The settings through the real window, the real control and the real store, in a
// configuration folder of the test's own.
#include <QDir>
#include <QScreen>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine_fixture.h"
#include "ini_settings_store.h"
#include "number_text.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using platform::SettingsEntry;

// Every read, write and delete in this file goes through this application name, so startWith's
// delete clears exactly what these tests stored.
constexpr const char* kApp = "DIDEVIROZEDA";

std::string ReadText(const fs::path& path) {
  // Raw bytes of the file, for checks on the key spelling that the store writes.
  const std::vector<uint8_t> bytes = testing_support::ReadBytes(path.string());
  return std::string(bytes.begin(), bytes.end());
}

// A window, control and player as the program has them at start, before any setting is loaded.
struct Started {
  shell::Form1 form;
  BrindleControl brindle;
  // Player is built from references to form and brindle, so it must stay declared after them;
  // members are built in declaration order.
  Player player{form, brindle};
};

class SettingsTest : public EngineTest {
 protected:
  std::string stored(const char* section, const char* key) {
    // The "(absent)" fallback tells a missing key apart from one saved as an empty string.
    return store.read(kApp, section, key, "(absent)");
  }
  void storeAll(const std::vector<SettingsEntry>& entries) {
    for (const SettingsEntry& entry : entries)
      ASSERT_TRUE(store.write(kApp, entry.section, entry.key, entry.value)) << entry.key;
  }
  // Clears the application's keys, stores just the given entries, then loads them into a fresh
  // window, control and player. Each case therefore starts from the designed state. The heap
  // object keeps the large Started off the stack.
  std::unique_ptr<Started> startWith(const std::vector<SettingsEntry>& entries) {
    store.deleteApplication(kApp);
    storeAll(entries);
    auto started = std::make_unique<Started>();
    started->player.LoadSettings();
    return started;
  }
  fs::path settingsFile() const { return platform::IniSettingsStore::filePath(kApp); }

  platform::IniSettingsStore store;
};

TEST_F(SettingsTest, AFirstRunShowsEveryDefault) {
  // A freshly built form serves as the reference for values that loading must leave as designed.
  const shell::Form1 designed;
  player.LoadSettings();
  EXPECT_FALSE(player.gLoadingSettings);
  for (const shell::TextBox* box : {form.Text10, form.Text11, form.Text15})
    EXPECT_EQ(box->text(), "2");
  EXPECT_EQ(form.Text1(4).text(), QDir::homePath());
  EXPECT_EQ(form.Text1(5).text(), "*.*");
  EXPECT_EQ(form.pos(), QPoint(0, 0));
  EXPECT_EQ(form.size(), designed.size());
  EXPECT_EQ(form.Check1->value(), shell::CheckBox::kChecked);
  EXPECT_EQ(form.Check2->value(), shell::CheckBox::kChecked);
  for (const shell::CheckBox* box : {form.Check3, form.Check4, form.Check5})
    EXPECT_EQ(box->value(), shell::CheckBox::kUnchecked) << box->objectName().toStdString();
  EXPECT_EQ(form.Text17(0).text(), "120");
  EXPECT_EQ(form.Text17(1).text(), "120");
  const char* pedals[] = {"1", "2", "1", "1", "2", "1"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(form.Text18(i).text(), pedals[i]) << i;
  EXPECT_TRUE(form.Option1(0).value());
  EXPECT_TRUE(form.Option2(0).value());
  EXPECT_EQ(form.Slider1->value(), designed.Slider1->value());
  EXPECT_EQ(form.Slider2->value(), designed.Slider2->value());
  EXPECT_EQ(form.Slider3->value(), designed.Slider3->value());
  EXPECT_EQ(form.Slider5->value(), 0);
  EXPECT_EQ(brindle.pmsrkhz(), 6);
  EXPECT_EQ(form.Text2(1).text(), "6");
  EXPECT_EQ(form.Text16->text(), "5");
  EXPECT_EQ(player.gBufferCount, 5);
  // The header list is one longer than the buffer count here (5 gives 6), as it is for 2 and 256
  // below.
  EXPECT_EQ(player.gWaveHeaders.size(), 6u);
  EXPECT_FALSE(player.gHotKeysOn);
  EXPECT_TRUE(form.Label3->text().contains("Version 2.0.15"));
  // The settings file is absent after loading, which shows that loading defaults created no file.
  EXPECT_FALSE(fs::exists(settingsFile()));  // loading writes nothing
}

// Each case stores a few keys, starts afresh and loads. A value that cannot be applied ends the
// loading there: the rows after it keep their designed values, and what the engine derives from
// the controls is set all the same.
TEST_F(SettingsTest, StoredValuesAreAppliedUntilOneCannotBe) {
  struct Case {
    const char* name;
    std::vector<SettingsEntry> entries;
    std::function<void(const Started&)> check;
  };
  const shell::Form1 designed;
  // IntBuf values of 0, 1, empty or letters all end with the box showing 2. Values that read as
  // numbers keep their stored text, while the ring gets the rounded count, and 99999 is held at
  // 256 buffers.
  const Case cases[] = {
      {"IntBuf 1 is raised to 2",
       {{"Control", "IntBuf", "1"}},
       [](const Started& s) {
         EXPECT_EQ(s.form.Text16->text(), "2");
         EXPECT_EQ(s.player.gBufferCount, 2);
         EXPECT_EQ(s.player.gWaveHeaders.size(), 3u);
       }},
      {"IntBuf 0",
       {{"Control", "IntBuf", "0"}},
       [](const Started& s) { EXPECT_EQ(s.form.Text16->text(), "2"); }},
      {"IntBuf empty",
       {{"Control", "IntBuf", ""}},
       [](const Started& s) { EXPECT_EQ(s.form.Text16->text(), "2"); }},
      {"IntBuf letters",
       {{"Control", "IntBuf", "many"}},
       [](const Started& s) {
         EXPECT_EQ(s.form.Text16->text(), "2");
         EXPECT_EQ(s.player.gBufferCount, 2);
       }},
      {"IntBuf beyond 16 bits holds the ring at its largest",
       {{"Control", "IntBuf", "99999"}},
       [](const Started& s) {
         EXPECT_EQ(s.form.Text16->text(), "99999");
         EXPECT_EQ(s.player.gBufferCount, 256);
         EXPECT_EQ(s.player.gWaveHeaders.size(), 257u);
       }},
      {"IntBuf 7.6 is shown as stored and rounded for the ring",
       {{"Control", "IntBuf", "7.6"}},
       [](const Started& s) {
         EXPECT_EQ(s.form.Text16->text(), "7.6");
         EXPECT_EQ(s.player.gBufferCount, 8);
       }},
      {"a buffer size with no button ends the loading",
       {{"Control", "HotKey", "1"},
        {"Memory", "Buffer", "9"},
        {"Control", "MinPlay", "2"},
        {"Control", "Silence", "40"},
        {"Control", "Khz", "8"},
        {"Control", "IntBuf", "9"}},
       [&](const Started& s) {
         // HotKey comes before the unmatched Memory/Buffer 9 and is applied. MinPlay, Silence, Khz
         // and IntBuf come after it, so they keep their designed values.
         EXPECT_TRUE(s.form.Option1(0).value());
         EXPECT_TRUE(s.form.Option2(0).value());
         EXPECT_EQ(s.form.Slider5->value(), 0);
         EXPECT_EQ(s.brindle.pmsrkhz(), 6);
         EXPECT_EQ(s.form.Text16->text(), "5");
         EXPECT_EQ(s.player.gBufferCount, 5);
         EXPECT_EQ(s.player.gWaveHeaders.size(), 6u);
         EXPECT_TRUE(s.player.gHotKeysOn);
         // Label3 still changes from its designed text even though loading stopped early.
         EXPECT_NE(s.form.Label3->text(), designed.Label3->text());
         EXPECT_FALSE(s.player.gLoadingSettings);
       }},
      {"a top that is not a number ends the loading",
       {{"Location", "Top", "high"}, {"Location", "Left", "1440"}, {"Control", "Loop", "1"}},
       [](const Started& s) {
         // "high" is not a number, so neither Left nor Loop after it is applied.
         EXPECT_EQ(s.form.pos(), QPoint(0, 0));
         EXPECT_EQ(s.form.Check4->value(), shell::CheckBox::kUnchecked);
       }},
      {"the place is in twips at the screen's density",
       {{"Location", "Top", "1440"}, {"Location", "Left", "720"}},
       [](const Started& s) {
         // Twips are 1440 per inch, so Top 1440 is one inch (logicalDpiY pixels) and Left 720 is
         // half an inch, rounded.
         EXPECT_EQ(s.form.pos(), QPoint(qRound(s.form.logicalDpiX() / 2.0), s.form.logicalDpiY()));
       }},
      {"a place off every screen is brought back onto one",
       {{"Location", "Top", "-2000000"}, {"Location", "Left", "9e8"}},
       [](const Started& s) {
         EXPECT_TRUE(s.form.screen()->availableGeometry().contains(s.form.pos()));
       }},
      {"a size larger than the screen is held to the screen",
       {{"Location", "Top", "1440"}, {"Location", "Width", "9e6"}, {"Location", "Height", "9e6"}},
       [](const Started& s) {
         const QRect room = s.form.screen()->availableGeometry();
         EXPECT_TRUE(room.contains(s.form.geometry()))
             << "window " << s.form.geometry().width() << "x" << s.form.geometry().height();
         // The window is shrunk to exactly the screen's available size, and its whole frame fits
         // inside it.
         EXPECT_EQ(s.form.size(), room.size());
       }},
      {"the start-up folder written as Startup",
       {{"Dir", "Startup", "/srv/calls"}, {"Dir", "Mask", "*.VOX"}},
       [](const Started& s) {
         // The stored key is spelled "Startup", the same spelling that the file text in
         // EveryKeySavedComesBackInTheNextRun holds.
         EXPECT_EQ(s.form.Text1(4).text(), "/srv/calls");
         EXPECT_EQ(s.form.Text1(5).text(), "*.VOX");
       }},
      {"hot keys win over the foot pedal",
       {{"Control", "FootPedal", "1"}, {"Control", "HotKey", "1"}},
       [](const Started& s) {
         // With both stored as on, the pedal box ends up unchecked and only hot keys stay on.
         EXPECT_EQ(s.form.Check2->value(), shell::CheckBox::kUnchecked);
         EXPECT_EQ(s.form.Check3->value(), shell::CheckBox::kChecked);
         EXPECT_TRUE(s.player.gHotKeysOn);
       }},
      {"a volume outside the slider ends the loading",
       {{"Slider", "Volume", "33"}, {"Slider", "Pitch", "100"}},
       [&](const Started& s) {
         EXPECT_EQ(s.form.Slider1->value(), designed.Slider1->value());
         EXPECT_EQ(s.form.Slider2->value(), designed.Slider2->value());
         // 33 lies outside the volume slider, so Pitch is never applied, but the buffer count is
         // still derived (the default 5).
         EXPECT_EQ(s.player.gBufferCount, 5);
       }},
      {"a check box value of 3 ends the loading",
       {{"Control", "Loop", "3"}, {"Control", "Debug", "1"}, {"Control", "HotKeyStart", "0121"}},
       [](const Started& s) {
         // A stored check box value of 3 stops loading, so Debug and HotKeyStart keep their
         // designed values.
         EXPECT_EQ(s.form.Check4->value(), shell::CheckBox::kUnchecked);
         EXPECT_EQ(s.form.Check5->value(), shell::CheckBox::kUnchecked);
         EXPECT_EQ(s.form.Text17(0).text(), "120");
       }},
      {"values are applied as the user would set them",
       {{"Slider", "Pitch", "50"},
        {"Slider", "Speed", "-20.5"},
        {"Control", "Silence", "30"},
        {"Control", "HotKeyStart", "0121"},
        {"Control", "Pedal3", " 4 "},
        {"Control", "MinPlay", "3"},
        {"Control", "Khz", "8"}},
       [](const Started& s) {
         // Pitch 50 gives an offset of 200 (four times the slider). Silence 30 sets the decoder's
         // limits to +30 and -30. "0121" is shown as 121, " 4 " is shown as 4, and MinPlay 3
         // selects option 3.
         EXPECT_EQ(s.form.Slider3->value(), -20);  // halves go to the even neighbour
         EXPECT_EQ(s.player.gPitchOffset, 200);
         EXPECT_EQ(s.brindle.minhigh(), 30);
         EXPECT_EQ(s.brindle.minlow(), -30);
         EXPECT_EQ(s.form.Label5->text(), "30");  // the slider's own change handler ran
         EXPECT_EQ(s.form.Text17(0).text(), "121");
         EXPECT_EQ(s.form.Text18(3).text(), "4");
         EXPECT_TRUE(s.form.Option2(3).value());
         EXPECT_EQ(s.form.Text2(1).text(), "8");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.check(*startWith(c.entries));
  }
}

TEST_F(SettingsTest, HotKeysLoadedOverThePedalSaveThePedalOff) {
  storeAll({{"Control", "FootPedal", "1"}, {"Control", "HotKey", "1"}});
  player.LoadSettings();
  player.SaveSettings();
  EXPECT_EQ(stored("Control", "FootPedal"), "0");
  EXPECT_EQ(stored("Control", "HotKey"), "1");
}

TEST_F(SettingsTest, EveryKeySavedComesBackInTheNextRun) {
  player.LoadSettings();
  const QSize size = form.size() + QSize(40, 30);
  form.Text10->setText("5");
  form.Text11->setText("7");
  form.Text15->setText("1.5");
  form.Slider1->setValue(20);
  form.Slider2->setValue(40);
  form.Slider3->setValue(-30);
  form.Text1(4).setText("/srv/calls");
  form.Text1(5).setText("*.wav");
  form.move(96, 48);
  form.resize(size);
  form.Option1(5).setValue(true);
  // With hot keys checked, the saved pedal value becomes 0.
  form.Check3->setValue(shell::CheckBox::kChecked);  // and so the pedal off
  form.Text17(0).setText("0121");
  form.Text17(1).setText("122");
  form.Check4->setValue(shell::CheckBox::kChecked);
  // A grayed box is saved as "1" (see the Debug check below) and so reloads as checked.
  form.Check5->setValue(shell::CheckBox::kGrayed);
  for (int i = 0; i < 6; ++i) form.Text18(i).setText(QString::number(i + 3));
  form.Option2(2).setValue(true);
  form.Slider5->setValue(25);
  // "7.50" is saved as "7.5" and reloads as a ring of 8 buffers, 7.5 rounded to even.
  form.Text16->setText("7.50");
  form.Text2(1).setText("8");
  // Check1, which is checked by default, makes closing save.
  form.close();  // the close sequence saves

  EXPECT_EQ(stored("Dir", "StartUp"), "/srv/calls");
  // Reading "StartUp" above finds the value that the file holds under the spelling "Startup".
  EXPECT_NE(ReadText(settingsFile()).find("Startup=/srv/calls"), std::string::npos);
  // Left is saved in twips: 96 px × 1440 / dpiX, as shortest float text, which is "1440" at 96
  // dpi.
  EXPECT_EQ(stored("Location", "Left"),
            ShortestSingleText(static_cast<float>(96 * 1440.0 / form.logicalDpiX())));
  EXPECT_EQ(stored("Control", "HotKeyStart"), "121");
  EXPECT_EQ(stored("Control", "Debug"), "1");
  EXPECT_EQ(stored("Control", "IntBuf"), "7.5");

  // A fresh window, control and player read back the file just written.
  Started next;
  next.player.LoadSettings();
  const shell::Form1& f = next.form;
  EXPECT_EQ(f.Text10->text(), "5");
  EXPECT_EQ(f.Text11->text(), "7");
  EXPECT_EQ(f.Text15->text(), "1.5");
  EXPECT_EQ(f.Slider1->value(), 20);
  EXPECT_EQ(f.Slider2->value(), 40);
  EXPECT_EQ(f.Slider3->value(), -30);
  EXPECT_EQ(f.Text1(4).text(), "/srv/calls");
  EXPECT_EQ(f.Text1(5).text(), "*.wav");
  EXPECT_EQ(f.pos(), QPoint(96, 48));
  EXPECT_EQ(f.size(), size);
  EXPECT_TRUE(f.Option1(5).value());
  EXPECT_EQ(f.Check2->value(), shell::CheckBox::kUnchecked);
  EXPECT_EQ(f.Check3->value(), shell::CheckBox::kChecked);
  EXPECT_EQ(f.Text17(0).text(), "121");
  EXPECT_EQ(f.Text17(1).text(), "122");
  EXPECT_EQ(f.Check4->value(), shell::CheckBox::kChecked);
  EXPECT_EQ(f.Check5->value(), shell::CheckBox::kChecked);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(f.Text18(i).text(), QString::number(i + 3));
  EXPECT_TRUE(f.Option2(2).value());
  EXPECT_EQ(f.Slider5->value(), 25);
  EXPECT_EQ(f.Text16->text(), "7.5");
  EXPECT_EQ(next.player.gBufferCount, 8);
  EXPECT_EQ(next.brindle.pmsrkhz(), 8);
}

TEST_F(SettingsTest, TheLocationIsSavedOnlyFromTheNormalWindow) {
  for (const Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowMaximized}) {
    store.deleteApplication(kApp);
    storeAll({{"Location", "Top", "1500"}, {"Location", "Width", "9000"}});
    Started s;
    s.player.LoadSettings();
    s.form.Text10->setText("9");
    s.form.setWindowState(state);
    s.player.SaveSettings();
    // When minimized or maximized, Top and Width keep their old stored values and Left is never
    // written, while Repeat still saves as 9.
    EXPECT_EQ(stored("Location", "Top"), "1500") << state;
    EXPECT_EQ(stored("Location", "Width"), "9000") << state;
    EXPECT_EQ(stored("Location", "Left"), "(absent)") << state;
    EXPECT_EQ(stored("Seconds", "Repeat"), "9") << state;
  }
}

TEST_F(SettingsTest, WithoutSaveOnExitNothingIsWrittenAndTheNextRunSavesAgain) {
  player.LoadSettings();
  form.Check1->setValue(shell::CheckBox::kUnchecked);
  form.Text10->setText("9");
  form.close();
  // With save-on-exit unchecked, no file is created, so the unchecked box itself is not kept and
  // the next run shows the defaults.
  EXPECT_FALSE(fs::exists(settingsFile()));

  Started next;
  next.player.LoadSettings();
  EXPECT_EQ(next.form.Check1->value(), shell::CheckBox::kChecked);
  EXPECT_EQ(next.form.Text10->text(), "2");
}

// The real store, except that its Nth write fails.
class FailingStore : public platform::SettingsStore {
 public:
  explicit FailingStore(int failAt) : failAt_(failAt) {}
  std::string read(std::string_view app, std::string_view section, std::string_view key,
                   std::string_view fallback) override {
    return real_.read(app, section, key, fallback);
  }
  bool write(std::string_view app, std::string_view section, std::string_view key,
             std::string_view value) override {
    // The counter is raised before the compare, so failAt counts from 1. At the failing write, &&
    // skips the real write and returns false.
    return ++writes_ != failAt_ && real_.write(app, section, key, value);
  }
  bool deleteApplication(std::string_view app) override { return real_.deleteApplication(app); }

 private:
  platform::IniSettingsStore real_;
  int failAt_;
  int writes_ = 0;
};

TEST_F(SettingsTest, ASaveThatFailsHalfWayKeepsTheLaterKeysAsTheyWere) {
  const std::vector<SettingsEntry> before = {
      {"Seconds", "Repeat", "old"}, {"Seconds", "Skip", "old"}, {"Seconds", "Play", "old"},
      {"Slider", "Volume", "old"},  {"Slider", "Pitch", "old"}, {"Control", "Khz", "old"}};
  player.LoadSettings();
  storeAll(before);
  FailingStore failing(3);  // "Seconds"/"Play"
  // Only the player's saves go through the failing store; stored() still reads through the test's
  // own store.
  platform::PlatformScope scope({.settingsStore = &failing});
  player.SaveSettings();
  // The save stops at the first failed write: the two keys before it hold new values, and every
  // later key, including the never-stored Loop, is left as it was.
  EXPECT_EQ(stored("Seconds", "Repeat"), "2");
  EXPECT_EQ(stored("Seconds", "Skip"), "2");
  EXPECT_EQ(stored("Seconds", "Play"), "old");
  EXPECT_EQ(stored("Slider", "Volume"), "old");
  EXPECT_EQ(stored("Control", "Khz"), "old");
  EXPECT_EQ(stored("Control", "Loop"), "(absent)");
}

TEST_F(SettingsTest, ResetAnsweredYesForgetsEverythingAndCloses) {
  storeAll({{"Seconds", "Repeat", "9"}, {"Control", "Loop", "1"}});
  player.LoadSettings();
  form.show();
  form.Timer2.setEnabled(true);
  // The answer is set before the press, so the dialog returns at once with Yes.
  fakes.messageBoxes.answerWith(platform::IDYES);
  form.Command9->press();

  ASSERT_EQ(fakes.messageBoxes.shown().size(), 1u);
  const auto& box = fakes.messageBoxes.shown().front();
  EXPECT_EQ(box.text,
            "Warning this will exit the program and reset the saved settings to the default "
            "values.  Continue?");
  EXPECT_EQ(box.title, "Reset configuration");
  EXPECT_EQ(box.style, platform::MB_YESNO | platform::MB_ICONQUESTION | platform::MB_DEFBUTTON2);
  EXPECT_FALSE(form.isVisible());
  // Reset removed the file, and the close that the reset caused wrote nothing back.
  EXPECT_FALSE(fs::exists(settingsFile()));  // the close that followed saved nothing
  EXPECT_EQ(stored("Seconds", "Repeat"), "(absent)");
}

TEST_F(SettingsTest, ResetAnsweredNoChangesNothingAndPollsAgain) {
  storeAll({{"Seconds", "Repeat", "9"}});
  const std::string before = ReadText(settingsFile());
  player.LoadSettings();
  form.Text10->setText("4");
  form.Timer2.setEnabled(true);
  fakes.messageBoxes.answerWith(platform::IDNO);
  form.Command9->press();

  EXPECT_EQ(fakes.messageBoxes.shown().size(), 1u);
  // The file is unchanged byte for byte, although Text10 was edited before the press.
  EXPECT_EQ(ReadText(settingsFile()), before);
  EXPECT_TRUE(form.Timer2.enabled());
  EXPECT_EQ(form.Check1->value(), shell::CheckBox::kChecked);
}

TEST_F(SettingsTest, TheOpenDialogStartsWhereTheTypistWorksAndOffersVoiceFilesFirst) {
  const std::string openFile = voxFile(100, "open.vox");
  const QString here = QString::fromStdString(fs::path(openFile).parent_path().string());
  const QString other = QString::fromStdString(folder.file("other"));
  fs::create_directories(other.toStdString());
  struct Case {
    QString openFile;
    QString defaultFolder;
    QString expected;
  };
  // The folder of the open file wins. Otherwise the default folder is used if it exists and is
  // longer than one character; otherwise the home folder is used.
  const Case cases[] = {
      {QString::fromStdString(openFile), other, here},
      {"", other, other},
      {"", "/no/such/folder", QDir::homePath()},
      {"", "/", QDir::homePath()},  // one character is no default folder
  };
  player.LoadSettings();
  // The mask *.msg is the same pattern that the filter's second entry offers below.
  form.Text1(5).setText("*.msg");
  for (const Case& c : cases) {
    form.Text1(3).setText(c.openFile);
    form.Text1(4).setText(c.defaultFolder);
    // The fake dialog cancels, so each press only records its request and no file is opened
    // between cases.
    fakes.fileDialogs.cancel();
    form.Command6(0).press();
    EXPECT_EQ(fakes.fileDialogs.requests().back().initialFolder, c.expected)
        << c.defaultFolder.toStdString();
  }
  const platform::OpenFileRequest& request = fakes.fileDialogs.requests().back();
  EXPECT_EQ(request.filter,
            "Voice Files (*.vox)|*.[vV][oO][xX]|Tessaly Files(*.msg)|*.msg|All Files (*.*)|*.*");
  // Index 1 picks the first filter entry, voice files.
  EXPECT_EQ(request.filterIndex, 1);
}

}  // namespace
}  // namespace tessaly
