/*
 * Drives the hot-key poll: each Timer2 tick reads the scripted key state, and a press of the start
 * or stop code clicks Play or Stop. The fixture records these clicks by wrapping each button's
 * handler. The codes come from the two Text17 boxes and take effect once Check3 is on and a file
 * is opened. The tests also cover switching the pedal off, telling the key-state service which
 * codes to watch, the one-time notice when keys cannot be read, and Set capturing new codes
 * through two questions.
 */
#include "hot_keys.h"

#include <string>
#include <vector>

#include "engine_fixture.h"

namespace tessaly {
namespace {

constexpr int32_t kF9 = 120;
constexpr int32_t kF10 = 121;
constexpr int32_t kEnter = 13;

class HotKeysTest : public EngineTest {
 protected:
  HotKeysTest() {
    record(*form.Command3, "Play");
    record(*form.Command4, "Stop");
  }
  // The recording ends before the list it writes to goes.
  ~HotKeysTest() override {
    player.ReleaseWaveDevice();
    pump();
  }
  void record(shell::CommandButton& button, std::string name) {
    auto click = button.onClick;
    // The wrapper logs the name, then runs the original click, which it captured by value.
    button.onClick = [this, click, name] {
      presses.push_back(name);
      click();
    };
  }

  // Hot keys on with the pedal off, a file open and the poll running.
  void switchOnAndOpen(const char* start = "120", const char* stop = "120") {
    form.Text17(0).setText(start);
    form.Text17(1).setText(stop);
    form.Check3->setValue(shell::CheckBox::kChecked);
    open(voxFile(300 * 3000));
    ASSERT_TRUE(form.Timer2.enabled());
  }
  // pump runs the events queued by a click, so checks after a tick see the finished Play or Stop.
  void tick() {
    form.Timer2.tick();
    pump();
  }

  platform::ScriptedKeyState& keys = fakes.keyState;
  std::vector<std::string> presses;
};

// A press is a single tap that one tick takes up, while a hold is seen at every tick. With both
// roles on one code, each sighting toggles, so three held ticks add Play, Stop, Play after the
// first two taps.
TEST_F(HotKeysTest, OneSharedKeyTogglesPlayAndStop) {
  switchOnAndOpen();
  tick();
  EXPECT_TRUE(presses.empty());
  keys.press(kF9);
  tick();
  EXPECT_EQ(player.gPlaying, kTrue);
  tick();  // the tap has been taken
  keys.press(kF9);
  tick();
  EXPECT_EQ(player.gPlaying, kFalse);
  // Held, it toggles at every tick.
  keys.hold(kF9);
  tick();
  tick();
  tick();
  EXPECT_EQ(presses, (std::vector<std::string>{"Play", "Stop", "Play", "Stop", "Play"}));
}

// The stop key alone presses Stop even when nothing plays. With both keys down in one tick, Play
// is pressed first and Stop second, so playback ends stopped.
TEST_F(HotKeysTest, SeparateKeysPressedInOneTickPressPlayThenStop) {
  switchOnAndOpen("120", "121");
  keys.press(kF10);
  tick();
  keys.press(kF9);
  keys.press(kF10);
  tick();
  EXPECT_EQ(presses, (std::vector<std::string>{"Stop", "Play", "Stop"}));
  EXPECT_EQ(player.gPlaying, kFalse);
}

TEST_F(HotKeysTest, AHeldStartKeyPressesPlayAtEveryTick) {
  switchOnAndOpen("120", "121");
  keys.hold(kF9);
  for (int i = 0; i < 3; ++i) {
    tick();
    EXPECT_EQ(player.gPlaying, kTrue);
    // The existing comment covers this.
    stop();  // by the mouse: a key still held plays again
  }
  EXPECT_EQ(presses, (std::vector<std::string>{"Play", "Stop", "Play", "Stop", "Play", "Stop"}));
}

// None of these texts yields a usable code. Even with every code from 1 to 256 pressed, only the
// stop box's 121 acts.
TEST_F(HotKeysTest, ABoxWithoutAUsableNumberMakesItsKeyInert) {
  for (const char* text : {"", "x", "0", "1e10", "-3"}) {
    SCOPED_TRACE(std::string("start box \"") + text + "\"");
    presses.clear();
    switchOnAndOpen(text, "121");
    for (int32_t code = 1; code <= 256; ++code) keys.press(code);
    tick();
    EXPECT_EQ(presses, std::vector<std::string>{"Stop"});
  }
}

TEST_F(HotKeysTest, HotKeysSwitchedOnAfterAnOpenWaitForTheNextOpen) {
  open(voxFile(300 * 3000));
  ASSERT_FALSE(form.Timer2.enabled());
  form.Check3->setValue(shell::CheckBox::kChecked);
  keys.press(kF9);
  // Checking Check3 after the open does not start the poll, so the tick does not fire.
  EXPECT_FALSE(form.Timer2.tick());
  // The next open throws the old press away before polling starts.
  open(voxFile(300 * 3000, "next.vox"));
  EXPECT_TRUE(form.Timer2.enabled());
  tick();
  EXPECT_TRUE(presses.empty());
  keys.press(kF9);
  tick();
  EXPECT_EQ(presses, std::vector<std::string>{"Play"});
}

TEST_F(HotKeysTest, SwitchingHotKeysOnSwitchesThePedalOff) {
  fakes.joystick.plug(0);
  player.pedal.UpdatePedalMode();
  ASSERT_EQ(player.gPedalCount, 1);
  form.Check3->setValue(shell::CheckBox::kChecked);
  EXPECT_EQ(form.Check2->value(), shell::CheckBox::kUnchecked);
  EXPECT_EQ(player.gPedalCount, 0);
  EXPECT_EQ(player.gHotKeysOn, kTrue);
  form.Check3->setValue(shell::CheckBox::kUnchecked);
  EXPECT_EQ(player.gHotKeysOn, kFalse);
}

// watched() logs each pair of codes sent to the key-state service. A tick with unchanged boxes
// adds nothing, and a tick after a box changes adds the new pair.
TEST_F(HotKeysTest, TheKeyStateIsToldTheCodesWhenTheyMayHaveChanged) {
  form.Text17(1).setText("121");
  form.Check3->setValue(shell::CheckBox::kChecked);
  using Codes = std::vector<std::pair<int32_t, int32_t>>;
  EXPECT_EQ(keys.watched(), (Codes{{120, 121}}));
  open(voxFile(3000));
  tick();
  EXPECT_EQ(keys.watched(), (Codes{{120, 121}}));  // nothing changed
  form.Text17(0).setText("65");
  tick();
  EXPECT_EQ(keys.watched(), (Codes{{120, 121}, {65, 121}}));
}

// Turning hot keys on shows the service's reason once. Turning them off and on again, or opening a
// file, shows nothing more.
TEST_F(HotKeysTest, WhereKeysCannotBeSeenTheSettingsPageSaysSoOnce) {
  keys.setUnavailable("No X display could be reached.");
  form.Check3->setValue(shell::CheckBox::kChecked);
  ASSERT_EQ(fakes.messageBoxes.shown().size(), 1u);
  EXPECT_EQ(fakes.messageBoxes.shown()[0].text, "No X display could be reached.");
  EXPECT_EQ(fakes.messageBoxes.shown()[0].style, platform::MB_OK | platform::MB_ICONEXCLAMATION);
  form.Check3->setValue(shell::CheckBox::kUnchecked);
  form.Check3->setValue(shell::CheckBox::kChecked);
  open(voxFile(3000));
  EXPECT_EQ(fakes.messageBoxes.shown().size(), 1u);
}

// The keys tapped while each question is up, and its answer.
struct CaptureCase {
  const char* name;
  std::vector<int32_t> atStart;  // pressed before Set: never captured
  int firstAnswer;
  std::vector<int32_t> whileFirst;
  int secondAnswer;
  std::vector<int32_t> whileSecond;
  const char* start;  // the boxes afterwards; they held "65" and "66"
  const char* stop;
};

// Set stops playback, rests the poll and asks for the start key, then the stop key. OK takes the
// highest code pressed while its question was up, so F9 with Enter gives 120. Cancel on the first
// question skips the second and keeps both boxes. Cancel on the second keeps only the first
// capture. With nothing pressed, the old codes stay. Keys pressed before Set are never taken.
TEST_F(HotKeysTest, SetCapturesTheHighestCodePressedWhileEachQuestionIsUp) {
  const CaptureCase cases[] = {
      {"F9 and F10 confirmed with Enter",
       {200},
       platform::IDOK,
       {kF9, kEnter},
       platform::IDOK,
       {kEnter, kF10},
       "120",
       "121"},
      {"Cancel on the first", {}, platform::IDCANCEL, {kF9}, platform::IDOK, {kF10}, "65", "66"},
      {"Cancel on the second", {}, platform::IDOK, {kF9}, platform::IDCANCEL, {kF10}, "120", "66"},
      {"nothing pressed", {200}, platform::IDOK, {}, platform::IDOK, {}, "65", "66"},
  };
  switchOnAndOpen("65", "66");
  for (const CaptureCase& c : cases) {
    SCOPED_TRACE(c.name);
    form.Text17(0).setText("65");
    form.Text17(1).setText("66");
    // Playback is started so the test can see Set stop it.
    play();
    for (const int32_t code : c.atStart) keys.press(code);
    // pressAll builds the action the scripted box runs while its question is up. It checks that
    // polling rests, then taps the case's keys.
    const auto pressAll = [this](const std::vector<int32_t>& codes) {
      return [this, codes] {
        // Polling rests while the questions are up.
        EXPECT_FALSE(form.Timer2.enabled());
        for (const int32_t code : codes) keys.press(code);
      };
    };
    fakes.messageBoxes.answerWith(c.firstAnswer, pressAll(c.whileFirst));
    // A cancelled first question never leads to a second, so no answer is queued for it.
    if (c.firstAnswer != platform::IDCANCEL)
      fakes.messageBoxes.answerWith(c.secondAnswer, pressAll(c.whileSecond));
    const size_t before = fakes.messageBoxes.shown().size();
    form.Command11->press();

    EXPECT_EQ(player.gPlaying, kFalse);
    EXPECT_TRUE(form.Timer2.enabled());
    EXPECT_EQ(form.Text17(0).text(), c.start);
    EXPECT_EQ(form.Text17(1).text(), c.stop);
    const auto& shown = fakes.messageBoxes.shown();
    ASSERT_EQ(shown.size(), before + (c.firstAnswer == platform::IDCANCEL ? 1 : 2));
    EXPECT_EQ(shown[before].title, "Set Play Key");
    EXPECT_EQ(shown[before].text, "Press the key for Start Play\r\nThen click ok");
    EXPECT_EQ(shown[before].style, platform::MB_OKCANCEL | platform::MB_ICONQUESTION);
    if (c.firstAnswer == platform::IDCANCEL) continue;
    EXPECT_EQ(shown[before + 1].title, "Set Stop Key");
    EXPECT_EQ(shown[before + 1].text, "Press the key for Stop Play\r\nThen click ok");
    EXPECT_EQ(shown[before + 1].style, platform::MB_OKCANCEL | platform::MB_ICONQUESTION);
  }
}

}  // namespace
}  // namespace tessaly
