/*
 * Tests pedal polling: each Timer2 tick reads the button words of devices 0 and 1 and presses the
 * Play, Stop, Rewind and Forward command buttons. The fixture plugs both devices and wraps each
 * button's onClick so that presses are counted while the original action still runs. armAndOpen
 * must come first: counting arms pedal mode, and opening a file starts Timer2. hold sets both
 * words and then ticks Timer2 the given number of times, calling pump() after each tick.
 */
#include "pedal.h"

#include <QTest>

#include "engine_fixture.h"

namespace tessaly {
namespace {

// Bits within each device's button word; button n is bit n - 1.
constexpr uint32_t kPlayBit = 1u << 1;     // device 0, button 2
constexpr uint32_t kRewindBit = 1u << 0;   // device 0, button 1
constexpr uint32_t kForwardBit = 1u << 0;  // device 1, button 1

class PedalTest : public EngineTest {
 protected:
  PedalTest() {
    fakes.joystick.plug(0);
    fakes.joystick.plug(1);
    countPresses(*form.Command3, plays);
    countPresses(*form.Command4, stops);
    countPresses(form.Command5(0), rewinds);
    countPresses(form.Command5(1), forwards);
  }
  // The old handler is copied before it is replaced, so a press still plays, stops or seeks. The
  // count is raised before the original runs, and it refers to a fixture field that lives as long
  // as the button's handler is used.
  static void countPresses(shell::CommandButton& button, int& count) {
    auto click = button.onClick;
    button.onClick = [click, &count] {
      ++count;
      click();
    };
  }

  // Pedal mode armed, a file open, the poll running.
  void armAndOpen() {
    // Both plugged devices are counted, which gives two.
    player.pedal.UpdatePedalMode();
    ASSERT_EQ(player.gPedalCount, 2);
    open(voxFile(300 * 3000));
    ASSERT_TRUE(form.Timer2.enabled());
  }

  void hold(uint32_t device0, uint32_t device1, int ticks) {
    fakes.joystick.setButtons(0, device0);
    fakes.joystick.setButtons(1, device1);
    for (int i = 0; i < ticks; ++i) {
      form.Timer2.tick();
      pump();
    }
  }

  int plays = 0, stops = 0, rewinds = 0, forwards = 0;
};

TEST_F(PedalTest, HoldingPlayPlaysOnceAndReleasingStopsOnce) {
  armAndOpen();
  // Play is pressed once at the first tick the pedal reads down, not at every tick it stays down;
  // letting go presses Stop once.
  hold(kPlayBit, 0, 20);
  EXPECT_EQ(plays, 1);
  EXPECT_EQ(stops, 0);
  EXPECT_EQ(player.gPlaying, kTrue);
  hold(0, 0, 5);
  EXPECT_EQ(plays, 1);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(player.gPlaying, kFalse);
}

TEST_F(PedalTest, RewindAndForwardRepeatEveryTickAndTakeThePlayPedalsTurn) {
  armAndOpen();
  // Moves to half of the length passed to voxFile, which leaves room to seek either way.
  brindle.zq_FilePosition(150 * 3000, 0);
  // Forward is pressed at each of the ten ticks, and the Play pedal held all along presses
  // nothing.
  hold(kPlayBit, kForwardBit, 10);
  EXPECT_EQ(forwards, 10);
  EXPECT_EQ(plays, 0);
  // Rewind likewise repeats every tick, and Play is still held without being pressed.
  hold(kPlayBit | kRewindBit, 0, 4);
  EXPECT_EQ(rewinds, 4);
  EXPECT_EQ(plays, 0);
  hold(kPlayBit, 0, 1);  // both released: the Play pedal counts again
  EXPECT_EQ(plays, 1);
}

TEST_F(PedalTest, TheForwardTimerPollsForwardOnTheNtPath) {
  // With gIsWindowsNT set, opening also enables Timer3, and Forward is pressed by Timer3's ticks
  // rather than by Timer2's.
  player.gIsWindowsNT = kTrue;
  armAndOpen();
  EXPECT_TRUE(form.Timer3.enabled());
  brindle.zq_FilePosition(150 * 3000, 0);
  hold(0, kForwardBit, 3);  // Timer2 leaves Forward to Timer3 here
  EXPECT_EQ(forwards, 0);
  form.Timer3.tick();
  form.Timer3.tick();
  EXPECT_EQ(forwards, 2);
  // Timer3 does not look at the pedal switch.
  form.Check2->setValue(shell::CheckBox::kUnchecked);
  form.Timer3.tick();
  EXPECT_EQ(forwards, 3);
}

// Reads the Rewind pair from Text18(2) and Text18(3). Joystick "1" is device 0, "2" is device 1,
// and "0", "" or "x" never read down. Buttons "1" to "4" test one bit each. Button "5" tests
// 0b101, so 0b0001 and 0b0100 count but 0b0010 does not. Button "-1" tests every bit, and "0"
// tests none.
TEST_F(PedalTest, ButtonNumbersAndJoystickNumbersAsTheBoxesHoldThem) {
  struct Case {
    const char* joystick;
    const char* button;
    uint32_t pressed;  // device 0's button word
    bool down;
  };
  const Case cases[] = {
      {"1", "1", 0b0001, true},  {"1", "3", 0b0100, true},  {"1", "4", 0b1000, true},
      {"1", "3", 0b0010, false}, {"1", "0", 0b1111, false}, {"1", "5", 0b0001, true},
      {"1", "5", 0b0100, true},  {"1", "5", 0b0010, false}, {"1", "-1", 0b10000, true},
      {"0", "1", 0b1111, false}, {"", "1", 0b1111, false},  {"x", "1", 0b1111, false},
      {"2", "1", 0b0001, false},  // device id 1 has nothing down
  };
  armAndOpen();
  // A Play pair that never reads down, so each tick can only press Rewind.
  form.Text18(1).setText("0");  // a Play pedal that never reads down
  // The Rewind pair, read afresh at every tick.
  for (const Case& c : cases) {
    form.Text18(2).setText(c.joystick);
    form.Text18(3).setText(c.button);
    const int before = rewinds;
    // Rewind repeats every tick, so a pair that reads down gives exactly one press in one tick.
    hold(c.pressed, 0, 1);
    EXPECT_EQ(rewinds - before, c.down ? 1 : 0)
        << c.joystick << "/" << c.button << " with " << c.pressed;
  }
  // Any number given as the button is used directly as a mask, which these two values confirm.
  EXPECT_EQ(PedalButtonMask(5), 5u);
  EXPECT_EQ(PedalButtonMask(-1), 0xFFFFFFFFu);
}

TEST_F(PedalTest, AnUnpluggedPedalReadsAsUpAndStopsPlay) {
  armAndOpen();
  hold(kPlayBit, 0, 2);
  ASSERT_EQ(player.gPlaying, kTrue);
  // The word stays scripted as down, but an unplugged device reads as up, so Stop is pressed.
  fakes.joystick.unplug(0);
  hold(kPlayBit, 0, 1);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(player.gPlaying, kFalse);
}

TEST_F(PedalTest, SuspendingPollingResumesOnlyWhatItStopped) {
  armAndOpen();
  // A second suspend does not need a second resume: one resume turns the timer back on.
  player.pedal.SetPolling(false);
  EXPECT_FALSE(form.Timer2.enabled());
  player.pedal.SetPolling(false);
  player.pedal.SetPolling(true);
  EXPECT_TRUE(form.Timer2.enabled());

  // A timer already off when polling is suspended stays off when it is resumed.
  form.Timer2.setEnabled(false);
  player.pedal.SetPolling(false);
  player.pedal.SetPolling(true);
  EXPECT_FALSE(form.Timer2.enabled());
}

TEST_F(PedalTest, WithoutAnyPedalPedalModeIsNotArmed) {
  // With no device present, the count is zero and the pedal switch stays checked. Opening a file
  // does not start Timer2, the tooltip is the plain one, and a mouse click plays without any box.
  fakes.joystick.remove(0);
  fakes.joystick.remove(1);
  player.pedal.UpdatePedalMode();
  EXPECT_EQ(player.gPedalCount, 0);
  EXPECT_EQ(form.Check2->value(), shell::CheckBox::kChecked);
  open(voxFile(3000));
  EXPECT_FALSE(form.Timer2.enabled());
  EXPECT_EQ(form.Command3->toolTip(), " Play (Ctrl+P) ");
  QTest::mouseClick(form.Command3, Qt::LeftButton);
  EXPECT_EQ(plays, 1);
  EXPECT_TRUE(fakes.messageBoxes.shown().empty());
}

TEST_F(PedalTest, ThePlayButtonRefusesTheMouseInPedalMode) {
  armAndOpen();
  EXPECT_EQ(form.Command3->toolTip(), " Play using a foot pedal only ");
  // In pedal mode the mouse click brings up a single box and reaches no counted onClick.
  QTest::mouseClick(form.Command3, Qt::LeftButton);
  EXPECT_EQ(plays, 0);
  EXPECT_EQ(player.gPlaying, kFalse);
  ASSERT_EQ(fakes.messageBoxes.shown().size(), 1u);
  const auto& box = fakes.messageBoxes.shown().back();
  EXPECT_EQ(box.text,
            "You must use the footpedal to play\r\nOr turn Off the foot pedal in the "
            "settings tab");
  EXPECT_EQ(box.title, "KORVAN(tm) Tessaly");
  EXPECT_EQ(box.style, platform::MB_OK | platform::MB_ICONEXCLAMATION);
  // The pedal itself still plays.
  hold(kPlayBit, 0, 1);
  EXPECT_EQ(plays, 1);
}

TEST_F(PedalTest, ThePedalSwitchExcludesHotKeys) {
  // Unchecking the pedal switch drops the count to zero; checking it counts both devices again and
  // unchecks Check3.
  form.Check3->setValue(shell::CheckBox::kChecked);
  form.Check2->setValue(shell::CheckBox::kUnchecked);
  EXPECT_EQ(player.gPedalCount, 0);
  form.Check2->setValue(shell::CheckBox::kChecked);
  EXPECT_EQ(player.gPedalCount, 2);
  EXPECT_EQ(form.Check3->value(), shell::CheckBox::kUnchecked);
}

TEST_F(PedalTest, ThePedalInformationListsEachCountedPedal) {
  // Device 1 is counted under its own name and ids, then unplugged. An inaccessible node added
  // only after the count still appears in the text by its path.
  fakes.joystick.plug(1, {"Second Pedal With A Rather Long Product Name", 0x0911, 0x1844, 4});
  player.pedal.UpdatePedalMode();
  fakes.joystick.unplug(1);
  fakes.joystick.addInaccessible({"VEC USB Footpedal", "/dev/input/event7"});
  form.Command8->press();
  ASSERT_EQ(fakes.messageBoxes.shown().size(), 1u);
  const QString text = fakes.messageBoxes.shown().back().text;
  EXPECT_TRUE(
      text.startsWith("Footpedal version 2.7\r\nWindows driver 1 Version: 1.3\r\n"
                      "   Scripted Footpedal\r\nStatus: Footpedal unplugged\r\n"))
      << text.toStdString();
  EXPECT_TRUE(text.contains("/dev/input/event7")) << text.toStdString();
  EXPECT_EQ(player.pedal.gButtonTotal, 3);
  EXPECT_EQ(fakes.messageBoxes.shown().back().title, "KORVAN(tm) Tessaly");
}

}  // namespace
}  // namespace tessaly
