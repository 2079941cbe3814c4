/*
 * Tests for the converter page's Convert, MakeHead and About buttons, run on the real window and
 * player. A subclass fixture swaps in its own message boxes and system information. A hook on
 * every box records whether the player was playing and whether pedal polling ran at that moment.
 * That lets each test check both what a box said and that playback was stopped and polling
 * suspended before it appeared.
 */
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "control_dialog.h"
#include "engine_fixture.h"
#include "scripted_services.h"
#include "scripted_system_information.h"

namespace tessaly {
namespace {

// Both fakes are installed through the scope member, so boxes land in `boxes` and not in the base
// fixture's message boxes.
class ConverterPageTest : public EngineTest {
 protected:
  // Pedal polling running and a file playing, as when a typist turns to another page.
  void playWithPollingOn() {
    // Plugging a joystick and updating the pedal mode turns on Timer2, the polling timer that the
    // open below must leave running.
    fakes.joystick.plug(0);
    player.pedal.UpdatePedalMode();
    // 30 × 3000 bytes is long enough that playback is still going when the tests press a page
    // button.
    open(voxFile(30 * 3000));
    ASSERT_TRUE(form.Timer2.enabled());
    play();
    ASSERT_EQ(player.gPlaying, kTrue);
  }

  // What the player had done by the time each box came up: playing, polling.
  std::vector<std::pair<int16_t, bool>> stateAtBoxes;
  platform::ScriptedMessageBoxes boxes;
  platform::ScriptedSystemInformation system;
  // Declared after the fakes it points to, so it is built after them and torn down before them.
  platform::PlatformScope scope{{.messageBoxes = &boxes, .systemInformation = &system}};

  // Each shown box appends one pair, so the vector's size also counts how many boxes came up.
  ConverterPageTest() {
    boxes.onShow = [this](const QString&) {
      stateAtBoxes.emplace_back(player.gPlaying, form.Timer2.enabled());
    };
  }
};

// Three paths cover the control's return codes: -1 for a missing source, -2 for an output folder
// that does not exist, and 0 for success.
TEST_F(ConverterPageTest, ConvertReportsTheControlsResultWithThePathsAsTyped) {
  const std::string source = voxFile(6000, "day one.vox");
  const std::string into = folder.file("for colleagues");
  std::filesystem::create_directory(into);
  struct Case {
    std::string in;
    std::string out;
    std::string firstLine;
    bool written;
  };
  // The third case pads both paths with spaces: the conversion still succeeds, yet the box quotes
  // them exactly as typed.
  const Case cases[] = {
      {folder.file("missing.vox"), into + "/missing.wav",
       "Cannot open source file Return code [-1]", false},
      {source, folder.file("no such folder") + "/day one.wav",
       "Cannot create output file Return code [-2]", false},
      {"  " + source + "  ", " " + into + "/day one.wav   ", "Ok Return code [0]", true},
  };
  // Every press must show a box; its text is the control's result line, then the input and output
  // paths as entered, joined by CR LF.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in + " -> " + c.out);
    form.Text1(0).setText(QString::fromStdString(c.in));
    form.Text1(1).setText(QString::fromStdString(c.out));
    form.Command1->press();
    ASSERT_FALSE(boxes.shown().empty());
    const auto& box = boxes.shown().back();
    EXPECT_EQ(box.text.toStdString(),
              c.firstLine + "\r\nInput file: " + c.in + "\r\nOut file: " + c.out);
    EXPECT_EQ(box.title, "KORVAN(tm) Tessaly");
    EXPECT_EQ(box.style, platform::MB_OK | platform::MB_ICONINFORMATION);
    // Pressing Convert leaves the source field's text untouched, spaces included.
    EXPECT_EQ(form.Text1(0).text().toStdString(), c.in);
  }
  // Only the successful case writes a file: a 44-byte header plus the 24000 PCM bytes decoded from
  // 6000 VOX bytes.
  EXPECT_EQ(std::filesystem::file_size(into + "/day one.wav"), 44u + 24000u);
  EXPECT_FALSE(std::filesystem::exists(into + "/missing.wav"));
  // Whatever the result, the pointer ends on the normal shape.
  EXPECT_EQ(fakes.mousePointer.changes().back(), platform::PointerShape::kNormal);
}

// While the result box is up, nothing plays and polling is off; once it is dismissed, polling
// resumes.
TEST_F(ConverterPageTest, ConvertStopsPlaybackAndSuspendsPollingUntilItHasReported) {
  playWithPollingOn();
  form.Text1(0).setText(QString::fromStdString(voxFile(6000, "to convert.vox")));
  form.Text1(1).setText(QString::fromStdString(folder.file("converted.wav")));
  form.Command1->press();
  ASSERT_EQ(stateAtBoxes.size(), 1u);
  // Exactly one box, and at that moment playback was already stopped and Timer2 disabled.
  EXPECT_EQ(stateAtBoxes[0], (std::pair<int16_t, bool>{kFalse, false}));
  EXPECT_EQ(fakes.mousePointer.shape(), platform::PointerShape::kNormal);
  EXPECT_TRUE(form.Timer2.enabled());
}

// MakeHead reads the header of the file named in Text1(2), trimming the spaces around it, and
// fills the seven fields.
TEST_F(ConverterPageTest, MakeHeadShowsTheHeaderValuesAndThePlayingTime) {
  form.Text12->setText("earlier");
  const QString inspected = QString::fromStdString(voxFile(6000, "six thousand.vox"));
  form.Text1(2).setText(" " + inspected + " ");
  form.Command2->press();
  const std::vector<QString> shown = {form.Text3->text(), form.Text4->text(), form.Text5->text(),
                                      form.Text6->text(), form.Text7->text(), form.Text8->text(),
                                      form.Text9->text()};
  // From 6000 VOX bytes: 24000 PCM bytes, then the fields 2, 1, 1, 12000 and 16, which match 6000
  // samples a second of 16-bit mono at 12000 bytes a second.
  EXPECT_EQ(shown, (std::vector<QString>{"6000", "24000", "2", "1", "1", "12000", "16"}));
  // 6000 bytes × 2 samples ÷ 6000 per second = 2 seconds, so the earlier text is replaced.
  EXPECT_EQ(form.Text12->text(), " 00:00:02 ");

  // A missing file sets every header field to "0" without a box and leaves the playing time from
  // before.
  form.Text1(2).setText(QString::fromStdString(folder.file("missing.vox")));
  form.Command2->press();
  for (const auto* box :
       {form.Text3, form.Text4, form.Text5, form.Text6, form.Text7, form.Text8, form.Text9})
    EXPECT_EQ(box->text(), "0");
  EXPECT_EQ(form.Text12->text(), " 00:00:02 ");
  EXPECT_TRUE(boxes.shown().empty());
}

// About stops playback, suspends polling and shows its own box, then opens the control's modal
// dialog.
TEST_F(ConverterPageTest, AboutStopsPlaybackThenShowsTheVersionsAndTheControlsOwnBox) {
  playWithPollingOn();
  form.Label3->setText("KORVAN(tm) Tessaly  Version 2.0.15");
  // The kernel release "6.12.3-amd64" is split in the box into Version 6.12 and Build 3.
  system.os = {"Linux", "6.12.3-amd64", ""};

  // The control's dialog is modal: read it and close it from inside its own event loop.
  struct Seen {
    QString title, text, button, fontFamily;
    int pointSize = 0;
    bool modal = false;
    size_t boxesBefore = 0;
  };
  std::optional<Seen> seen;
  // Command7's press does not return while the modal dialog is open, so this timer, served by the
  // dialog's own event loop, finds the dialog, records it and clicks its button.
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<shell::ControlDialog*>(widget);
      if (dialog == nullptr || !dialog->isVisible()) continue;
      seen = Seen{dialog->windowTitle(),   dialog->textLabel()->text(), dialog->button()->text(),
                  dialog->font().family(), dialog->font().pointSize(),  dialog->isModal(),
                  boxes.shown().size()};
      dialog->button()->click();
    }
  });
  poll.start();
  form.Command7->press();
  // The dialog has been dismissed by now, so the timer is no longer needed.
  poll.stop();

  ASSERT_EQ(boxes.shown().size(), 1u);
  const auto& box = boxes.shown().front();
  EXPECT_EQ(box.title, "KORVAN(tm) about");
  EXPECT_EQ(box.style, platform::MB_OK | platform::MB_ICONINFORMATION);
  EXPECT_EQ(box.text.toStdString(),
            "KORVAN(tm) Tessaly  Version 2.0.15\r\nPlatform: Linux\r\nVersion: 6.12\r\nBuild: 3"
            "\r\nBrindle Version 1.3v\n\r\nKORVAN(tm) support telephone: +1 555 0100\r\n"
            "For information.");
  // The info box came up while playback was stopped and polling was off.
  ASSERT_EQ(stateAtBoxes.size(), 1u);
  EXPECT_EQ(stateAtBoxes[0], (std::pair<int16_t, bool>{kFalse, false}));

  ASSERT_TRUE(seen.has_value()) << "the control's about box was not shown";
  EXPECT_EQ(seen->title, "About Brindle Control");
  EXPECT_EQ(seen->text, "Brindle Control, Version 1.0");
  EXPECT_EQ(seen->button, "OK");
  EXPECT_EQ(seen->fontFamily, "MS Sans Serif");
  EXPECT_EQ(seen->pointSize, 8);
  EXPECT_TRUE(seen->modal);
  // The info box had already been shown when the dialog appeared, so the box comes first and the
  // dialog second.
  EXPECT_EQ(seen->boxesBefore, 1u);
  // Polling runs again after both windows are closed.
  EXPECT_TRUE(form.Timer2.enabled());
}

}  // namespace
}  // namespace tessaly
