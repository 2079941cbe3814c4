/*
 * Tests the pedal capture that a press of form.Command12 starts: it shows a question box for each
 * function, then fills the six Text18 boxes with joystick and button numbers. The fixture installs
 * scripted message boxes through a PlatformScope. Its onShow hook sets the fake joystick's button
 * words from the Holds map each time a box appears, so what the capture reads while a box is up is
 * what the test scripted for that title. Devices must be plugged before arm, so that
 * UpdatePedalMode counts them, and arm writes "x" into every box so that an untouched box shows.
 */
#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine_fixture.h"
#include "scripted_services.h"

namespace tessaly {
namespace {

// The titles the capture gives its boxes; Holds is keyed by them, so a title that does not match
// reads as every pedal up.
constexpr const char* kPlayQuestion = "Set Play Button";
constexpr const char* kRewindQuestion = "Set Rewind Button";
constexpr const char* kForwardQuestion = "Set FF Button";
constexpr const char* kRelease = "Release foot pedal";

using Boxes = std::array<std::string, 6>;

// The user's feet: the button words of devices 0 and 1 while a box is up. A question not listed
// finds no pedal down; every release box finds all pedals let go.
using Holds = std::map<QString, std::pair<uint32_t, uint32_t>>;

class PedalCaptureTest : public EngineTest {
 protected:
  PedalCaptureTest() {
    // Runs at every box shown. A title with no entry in holds yields the pair {0, 0}, which lets
    // go of every plugged device's buttons.
    boxes.onShow = [this](const QString& title) {
      const auto held = holds.find(title);
      const auto words = held != holds.end() ? held->second : std::pair<uint32_t, uint32_t>{};
      // Device 0 takes the first word and any other plugged id takes the second, so a lone device
      // plugged at id 1 gets the second word.
      for (uint32_t id : plugged)
        fakes.joystick.setButtons(id, id == 0 ? words.first : words.second);
    };
  }

  // Plugs the device and remembers its id, so that onShow sets its buttons at each box.
  void plug(uint32_t id) {
    fakes.joystick.plug(id);
    plugged.push_back(id);
  }

  // Pedal mode armed with `count` devices counted; the boxes hold "x" beforehand, so that a box
  // the capture leaves alone shows it.
  void arm(int count) {
    // A failing ASSERT here leaves only arm, not the test that called it.
    player.pedal.UpdatePedalMode();
    ASSERT_EQ(player.gPedalCount, count);
    for (int i = 0; i < 6; ++i) form.Text18(i).setText("x");
  }

  // The boxes are read in pairs: Play in 0 and 1, Rewind in 2 and 3, Forward in 4 and 5, each as
  // joystick number then button number. For example, Play held as 0b010 on device 0 gives "1",
  // "2".
  Boxes assignments() const {
    Boxes texts;
    for (int i = 0; i < 6; ++i) texts[i] = form.Text18(i).text().toStdString();
    return texts;
  }

  std::vector<QString> titlesShown() const {
    std::vector<QString> titles;
    for (const auto& box : boxes.shown()) titles.push_back(box.title);
    return titles;
  }

  platform::ScriptedMessageBoxes boxes;
  platform::PlatformScope scope{{.messageBoxes = &boxes}};
  Holds holds;
  std::vector<uint32_t> plugged;
};

TEST_F(PedalCaptureTest, EachFunctionTakesTheButtonThatChangedWhileItsQuestionWasUp) {
  struct Case {
    const char* name;
    int devices;
    uint32_t heldAtClick;  // device 0, before "Set Pedal" is clicked
    Holds holds;
    Boxes expected;
  };
  // In the third case Play sees device 0 at 0b101 and device 1 at 0b010; device 1 wins, giving
  // "2", "2". Rewind then sees 0b1001 on device 0, and button 4 wins over button 1.
  const Case cases[] = {
      {"three pedals on one device: middle, left, right",
       1,
       0,
       {{kPlayQuestion, {0b010, 0}}, {kRewindQuestion, {0b001, 0}}, {kForwardQuestion, {0b100, 0}}},
       {"1", "2", "1", "1", "1", "3"}},
      {"a second device",
       2,
       0,
       {{kPlayQuestion, {0b010, 0}}, {kForwardQuestion, {0, 0b001}}},
       {"1", "2", "x", "x", "2", "1"}},
      {"two held at once: the higher joystick, then the higher button",
       2,
       0,
       {{kPlayQuestion, {0b101, 0b010}}, {kRewindQuestion, {0b1001, 0}}},
       {"2", "2", "1", "4", "x", "x"}},
      {"held when clicked and released before OK", 1, 0b1000, {}, {"1", "4", "x", "x", "x", "x"}},
      {"a button beyond the fourth is not looked at",
       1,
       0,
       {{kPlayQuestion, {0b10000, 0}}},
       {"x", "x", "x", "x", "x", "x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture lives across the whole loop, so each case starts from a fresh joystick and an
    // empty plugged list.
    fakes.joystick = platform::ScriptedJoystick();
    plugged.clear();
    for (int id = 0; id < c.devices; ++id) plug(static_cast<uint32_t>(id));
    arm(c.devices);
    // Set after arm, so this is the state at the click; the first box's onShow then replaces it.
    // In the fourth case that releases button 4, and the release counts as the change.
    fakes.joystick.setButtons(0, c.heldAtClick);
    holds = c.holds;
    form.Command12->press();
    EXPECT_EQ(assignments(), c.expected);
  }
}

// Even with no holds, the capture shows five boxes: the three questions, with a release box after
// Play and after Rewind but none after Forward.
TEST_F(PedalCaptureTest, AsksForEachPedalInTurnWithPlaybackStoppedAndPollingSuspended) {
  plug(0);
  arm(1);
  open(voxFile(30 * 3000));
  ASSERT_TRUE(form.Timer2.enabled());
  play();
  ASSERT_EQ(player.gPlaying, kTrue);
  std::vector<std::pair<int16_t, bool>> stateAtEachBox;  // playing, polling
  // Keeps the fixture's hook and calls it after recording, so the buttons are still set at each
  // box.
  auto hold = boxes.onShow;
  boxes.onShow = [&](const QString& title) {
    stateAtEachBox.emplace_back(player.gPlaying, form.Timer2.enabled());
    hold(title);
  };

  form.Command12->press();

  const auto& shown = boxes.shown();
  ASSERT_EQ(shown.size(), 5u);
  // Questions offer OK and Cancel with a question icon; release boxes offer OK alone with an
  // exclamation icon.
  const auto question = platform::MB_OKCANCEL | platform::MB_ICONQUESTION;
  const auto release = platform::MB_OK | platform::MB_ICONEXCLAMATION;
  EXPECT_EQ(shown[0].title, kPlayQuestion);
  EXPECT_EQ(shown[0].text, "Hold down the button for Play\r\nThen click ok");
  EXPECT_EQ(shown[0].style, question);
  EXPECT_EQ(shown[1].title, kRelease);
  EXPECT_EQ(shown[1].text, "Button set, release foot pedal button\r\nThen click Ok");
  EXPECT_EQ(shown[1].style, release);
  EXPECT_EQ(shown[2].title, kRewindQuestion);
  EXPECT_EQ(shown[2].text, "Hold down the button for Rewind\r\nThen click ok");
  EXPECT_EQ(shown[2].style, question);
  EXPECT_EQ(shown[3].title, kRelease);
  EXPECT_EQ(shown[4].title, kForwardQuestion);
  EXPECT_EQ(shown[4].text, "Hold down the button for FF\r\nThen click ok");
  EXPECT_EQ(shown[4].style, question);
  for (const auto& [playing, polling] : stateAtEachBox) {
    EXPECT_EQ(playing, kFalse);
    EXPECT_FALSE(polling);
  }
  // Polling stopped during the boxes is running again once the capture returns.
  EXPECT_TRUE(form.Timer2.enabled());
}

TEST_F(PedalCaptureTest, CancelAtRewindKeepsPlayAndEndsTheCapture) {
  plug(0);
  arm(1);
  holds = {{kPlayQuestion, {0b010, 0}}, {kRewindQuestion, {0b001, 0}}};
  open(voxFile(3000));
  ASSERT_TRUE(form.Timer2.enabled());
  // Answers are used in order: OK at Play, OK at its release box, Cancel at Rewind. No box follows
  // the cancel, and Play's pair stays assigned.
  boxes.answerWith(platform::IDOK);
  boxes.answerWith(platform::IDOK);
  boxes.answerWith(platform::IDCANCEL);
  form.Command12->press();
  EXPECT_EQ(assignments(), (Boxes{"1", "2", "x", "x", "x", "x"}));
  EXPECT_EQ(titlesShown(), (std::vector<QString>{kPlayQuestion, kRelease, kRewindQuestion}));
  EXPECT_TRUE(form.Timer2.enabled());
}

TEST_F(PedalCaptureTest, ACountedPedalUnpluggedSinceHasNoButtonDown) {
  plug(0);
  plug(1);
  arm(2);
  // Unplugged after counting, so gPedalCount still says two while device 1's read fails.
  fakes.joystick.unplug(1);
  // Device 1's failed read must not take over device 0's held button.
  holds = {{kPlayQuestion, {0b010, 0}}};
  form.Command12->press();
  EXPECT_EQ(assignments(), (Boxes{"1", "2", "x", "x", "x", "x"}));
}

TEST_F(PedalCaptureTest, WithoutACountedPedalNothingHappens) {
  arm(0);
  form.Command12->press();
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(PedalCaptureTest, ADeviceCountedAtTheSecondIdIsNeverLookedAt) {
  // Only id 1 is plugged, yet one device is counted. Its release at Play and its press at Rewind
  // both leave every box at "x", though all five boxes are still shown.
  plug(1);
  arm(1);
  fakes.joystick.setButtons(1, 0b001);  // held when clicked, released at the Play question
  holds = {{kRewindQuestion, {0, 0b010}}};
  form.Command12->press();
  EXPECT_EQ(boxes.shown().size(), 5u);
  EXPECT_EQ(assignments(), (Boxes{"x", "x", "x", "x", "x", "x"}));
}

}  // namespace
}  // namespace tessaly
