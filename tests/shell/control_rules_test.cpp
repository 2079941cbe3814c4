// The event rules the player's code relies on, on real widgets: a press in code runs the click
// handler at once and only on an enabled button; assigning a different value raises the same
// handler as the user's change, the same value raises nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "event_log.h"
#include "form1.h"

namespace tessaly::shell {
namespace {

using testing::EventLog;
using Events = std::vector<std::string>;

// Each test gets a new Form1 and a new EventLog. Showing the form and processing events first
// makes the widgets visible and laid out, so that the simulated mouse clicks land on them.
class ControlRules : public ::testing::Test {
 protected:
  void SetUp() override {
    form.show();
    QApplication::processEvents();
  }

  Form1 form;
  EventLog log;
};

TEST_F(ControlRules, PressRunsTheClickHandlerInsideTheCallerOnlyWhenEnabled) {
  CommandButton& play = *form.Command3;
  CommandButton& stop = *form.Command4;
  play.setEnabled(true);
  stop.setEnabled(true);
  // Stop pressed from inside Play's handler runs before Play's handler goes on.
  play.onClick = [&] {
    log.events.push_back("play begins");
    stop.press();
    log.events.push_back("play ends");
  };
  stop.onClick = log.note("stop");

  play.press();
  EXPECT_EQ(log.take(), (Events{"play begins", "stop", "play ends"}));

  // Pages other than the one in front keep working: only Enabled decides.
  form.Frame1_0->hide();
  stop.press();
  EXPECT_EQ(log.take(), Events{"stop"});
  form.Frame1_0->show();

  // With Enabled off, neither a press in code nor a real mouse click reaches the handler.
  stop.setEnabled(false);
  stop.press();
  QTest::mouseClick(&stop, Qt::LeftButton);
  EXPECT_TRUE(log.take().empty());
}

TEST_F(ControlRules, MouseClickRunsTheSameHandlerAfterMouseDown) {
  CommandButton& play = *form.Command3;
  play.setEnabled(true);
  play.onClick = log.note("click");
  // Returning true from onMouseDown lets the click continue to onClick.
  play.onMouseDown = [&] {
    log.events.push_back("down");
    return true;
  };

  QTest::mouseClick(&play, Qt::LeftButton);
  EXPECT_EQ(log.take(), (Events{"down", "click"}));
  // A Space key click runs onClick without onMouseDown, so only "click" is logged.
  QTest::keyClick(&play, Qt::Key_Space);
  EXPECT_EQ(log.take(), Events{"click"});
}

TEST_F(ControlRules, AModalBoxShownFromMouseDownTakesThePress) {
  CommandButton& play = *form.Command3;
  play.setEnabled(true);
  play.onClick = log.note("click");
  play.onMouseDown = [&] {
    log.events.push_back("warning shown");
    // QMessageBox::warning blocks in its own event loop. This zero-delay timer runs inside that
    // loop and closes the box, so the test can go on.
    QTimer::singleShot(0, [] {
      if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    QMessageBox::warning(&form, form.windowTitle(), QStringLiteral("use the pedal"));
    // Returning false ends the press, so the release never produces a click and the button is not
    // left down.
    return false;
  };

  QTest::mouseClick(&play, Qt::LeftButton);
  EXPECT_EQ(log.take(), Events{"warning shown"});
  EXPECT_FALSE(play.isDown());
  // The pedal's press in code is not affected.
  play.press();
  EXPECT_EQ(log.take(), Events{"click"});
}

// One transition: the value set first, the value then assigned, and how many click events the
// assignment must raise.
struct CheckCase {
  int from;
  int to;
  int clicks;
};

TEST_F(ControlRules, CheckBoxRaisesClickOnlyWhenItsValueChanges) {
  CheckBox& loop = *form.Check4;
  int clicks = 0;
  int valueSeen = -1;
  loop.onClick = [&] {
    ++clicks;
    valueSeen = loop.value();
  };
  // Values are 0 unchecked, 1 checked and 2 grayed. A click is raised exactly when to differs from
  // from, so {1,1}, {2,2} and {0,0} expect none.
  const CheckCase cases[] = {{0, 1, 1}, {1, 0, 1}, {0, 2, 1}, {2, 1, 1},
                             {2, 0, 1}, {1, 1, 0}, {2, 2, 0}, {0, 0, 0}};
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
    // Sets the start value before resetting the counters, so any click from getting there is not
    // counted.
    loop.setValue(c.from);
    clicks = 0;
    valueSeen = -1;
    loop.setValue(c.to);
    EXPECT_EQ(loop.value(), c.to);
    EXPECT_EQ(clicks, c.clicks);
    if (c.clicks > 0) {
      // The handler must already see the new value when it runs.
      EXPECT_EQ(valueSeen, c.to);
    }
  }

  // The last table case left the box at 0, so a rejected value must leave it unchecked and raise
  // no click.
  for (int invalid : {3, -1}) {
    clicks = 0;
    EXPECT_THROW(loop.setValue(invalid), InvalidPropertyValue);
    EXPECT_EQ(loop.value(), CheckBox::kUnchecked);
    EXPECT_EQ(clicks, 0);
  }
}

TEST_F(ControlRules, CheckBoxUserClickTogglesAndRaisesClickOnce) {
  CheckBox& loop = *form.Check4;
  loop.onClick = log.note("click");
  // Brings the settings page to the front, so the check box is visible and can take mouse clicks.
  form.Frame1_0->hide();
  form.Frame1_3->show();
  QApplication::processEvents();

  // Eight pixels from the left edge at mid-height is meant to hit the check box itself rather than
  // its caption.
  const QPoint box(8, loop.height() / 2);
  QTest::mouseClick(&loop, Qt::LeftButton, {}, box);
  EXPECT_EQ(loop.value(), CheckBox::kChecked);
  QTest::mouseClick(&loop, Qt::LeftButton, {}, box);
  EXPECT_EQ(loop.value(), CheckBox::kUnchecked);
  EXPECT_EQ(log.take(), (Events{"click", "click"}));

  loop.setValue(CheckBox::kGrayed);
  // Discards the click that setValue raised for grayed, so only the user click below is checked.
  log.take();
  // A user click on a grayed box goes to unchecked, not to checked.
  QTest::mouseClick(&loop, Qt::LeftButton, {}, box);
  EXPECT_EQ(loop.value(), CheckBox::kUnchecked);
  EXPECT_EQ(log.take(), Events{"click"});
}

TEST_F(ControlRules, SelectingAnOptionDeselectsItsGroupAndRaisesClickForItAlone) {
  form.Option1.forEach([&](int index, OptionButton& option) {
    option.onClick = log.note("Option1(" + std::to_string(index) + ")");
  });
  form.Option2.forEach([&](int index, OptionButton& option) {
    option.onClick = log.note("Option2(" + std::to_string(index) + ")");
  });

  // Selecting index 5 clears the rest of Option1 only and raises a click for index 5 alone.
  form.Option1(5).setValue(true);
  EXPECT_EQ(log.take(), Events{"Option1(5)"});
  form.Option1.forEach(
      [&](int index, OptionButton& option) { EXPECT_EQ(option.value(), index == 5) << index; });
  EXPECT_TRUE(form.Option2(0).value()) << "the other group keeps its selection";

  // Selecting an option already selected, and clearing one already clear, both raise nothing.
  form.Option1(5).setValue(true);
  form.Option1(0).setValue(false);
  EXPECT_TRUE(log.take().empty());

  // Deselecting in code leaves the group with nothing selected and raises nothing.
  form.Option1(5).setValue(false);
  EXPECT_TRUE(log.take().empty());
  form.Option1.forEach([](int, OptionButton& option) { EXPECT_FALSE(option.value()); });

  form.Frame1_0->hide();
  form.Frame2->show();
  QApplication::processEvents();
  // The second click hits an option already selected, so only one click is logged. Option2(0) is
  // cleared by the first click.
  QTest::mouseClick(&form.Option2(3), Qt::LeftButton);
  QTest::mouseClick(&form.Option2(3), Qt::LeftButton);
  EXPECT_EQ(log.take(), Events{"Option2(3)"});
  EXPECT_FALSE(form.Option2(0).value());
}

TEST_F(ControlRules, TextBoxRaisesChangeForEveryDifferentText) {
  TextBox& seconds = *form.Text10;
  seconds.onChange = log.note("change");

  seconds.setText(QStringLiteral("5"));
  // The same text a second time is no change, so only one event is raised.
  seconds.setText(QStringLiteral("5"));
  EXPECT_EQ(log.take(), Events{"change"});

  seconds.setFocus();
  seconds.selectAll();
  // With all text selected, '1' replaces "5" and '2' makes "12"; each keystroke is a different
  // text and raises change.
  QTest::keyClicks(&seconds, QStringLiteral("12"));
  EXPECT_EQ(seconds.text(), QStringLiteral("12"));
  EXPECT_EQ(log.take(), (Events{"change", "change"}));
}

TEST_F(ControlRules, TextBoxGotFocusIsRaisedWithinTheWindowOnly) {
  TextBox& rate = form.Text2(1);
  rate.onGotFocus = log.note("got focus");
  // Five focus reasons give three events: focus that arrives because the window became active or a
  // popup closed raises nothing.
  for (Qt::FocusReason reason : {Qt::TabFocusReason, Qt::MouseFocusReason, Qt::OtherFocusReason,
                                 Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
    QFocusEvent focusIn(QEvent::FocusIn, reason);
    QApplication::sendEvent(&rate, &focusIn);
  }
  EXPECT_EQ(log.take(), (Events{"got focus", "got focus", "got focus"}));
}

struct SelectionCase {
  int start;
  int length;
  int expectedStart;
  int expectedLength;
};

TEST_F(ControlRules, TextBoxSelectionIsSetByStartAndLength) {
  TextBox& path = form.Text1(0);
  path.setText(QStringLiteral("abcdefg"));
  const SelectionCase cases[] = {
      {0, 7, 0, 7}, {2, 3, 2, 3}, {5, 10, 5, 2}, {9, 1, 7, 0}, {3, 0, 3, 0}};
  for (const SelectionCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.start << "," << c.length);
    path.setSelStart(c.start);
    // Setting the start drops any earlier selection length to 0.
    EXPECT_EQ(path.selLength(), 0);
    path.setSelLength(c.length);
    EXPECT_EQ(path.selStart(), c.expectedStart);
    EXPECT_EQ(path.selLength(), c.expectedLength);
    EXPECT_EQ(path.selectedText(), path.text().mid(c.expectedStart, c.expectedLength));
  }
  EXPECT_THROW(path.setSelStart(-1), InvalidPropertyValue);
  EXPECT_THROW(path.setSelLength(-1), InvalidPropertyValue);
}

TEST_F(ControlRules, TabStripClickGivesTheSelectedTabsPosition) {
  TabStrip& tabs = *form.TabStrip1;
  std::vector<int> positions;
  tabs.onClick = [&](int position) { positions.push_back(position); };

  // Positions count from 1. Selecting the tab already selected raises no second click.
  tabs.selectTab(3);
  tabs.selectTab(3);
  EXPECT_EQ(positions, std::vector<int>{3});
  EXPECT_EQ(tabs.selectedPosition(), 3);

  positions.clear();
  // tabRect counts from 0, so index 1 is the tab at position 2. Clicking it twice raises a click
  // each time, unlike selectTab.
  const QPoint second = tabs.tabRect(1).center();
  QTest::mouseClick(&tabs, Qt::LeftButton, {}, second);
  QTest::mouseClick(&tabs, Qt::LeftButton, {}, second);
  EXPECT_EQ(positions, (std::vector<int>{2, 2}));
  EXPECT_EQ(tabs.selectedPosition(), 2);

  // Only positions 1 to 4 exist. 5 and 0 throw and leave the selection at 2.
  EXPECT_THROW(tabs.selectTab(5), InvalidPropertyValue);
  EXPECT_THROW(tabs.selectTab(0), InvalidPropertyValue);
  EXPECT_EQ(tabs.selectedPosition(), 2);
}

TEST_F(ControlRules, LabelClickNeedsPressAndReleaseOnTheLabel) {
  form.Frame1_0->hide();
  form.Frame1_3->show();
  QApplication::processEvents();
  ClickLabel& link = *form.Label4;
  link.onClick = log.note("click");

  QTest::mouseClick(&link, Qt::LeftButton);
  // Only the left button counts. A press on the label whose release lands outside it, at (-5,-5),
  // raises nothing, so just the first click is logged.
  QTest::mouseClick(&link, Qt::RightButton);
  QTest::mousePress(&link, Qt::LeftButton);
  QTest::mouseRelease(&link, Qt::LeftButton, {}, QPoint(-5, -5));
  EXPECT_EQ(log.take(), Events{"click"});
}

TEST_F(ControlRules, TimersTickOnlyWhileEnabledWithAnInterval) {
  FormTimer& timer = form.Timer1;
  timer.onTimer = log.note("tick");
  // In manual mode tick() runs the handler on demand and returns whether it ran.
  timer.setManualTicking(true);

  EXPECT_FALSE(timer.tick());
  timer.setEnabled(true);
  EXPECT_TRUE(timer.tick());
  // An interval of 0 stops ticks even while Enabled is still on.
  timer.setInterval(0);
  EXPECT_FALSE(timer.tick());
  timer.setInterval(100);
  EXPECT_TRUE(timer.tick());
  timer.setEnabled(false);
  EXPECT_FALSE(timer.tick());
  EXPECT_EQ(log.take(), (Events{"tick", "tick"}));
  // A negative interval throws and keeps the previous value of 100.
  EXPECT_THROW(timer.setInterval(-1), InvalidPropertyValue);
  EXPECT_EQ(timer.interval(), 100);
}

TEST_F(ControlRules, ManualTicksKeepTheClockStillAndTheRealClockTicks) {
  FormTimer& poll = form.Timer2;
  int ticks = 0;
  poll.onTimer = [&] { ++ticks; };
  poll.setInterval(5);
  poll.setManualTicking(true);
  poll.setEnabled(true);
  // With manual ticking on, 50 ms at a 5 ms interval must give no ticks at all.
  QTest::qWait(50);
  EXPECT_EQ(ticks, 0);

  poll.setManualTicking(false);
  // Once manual ticking is off, the real clock must tick at least twice within 5 seconds.
  EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 5000));
  poll.setEnabled(false);
  const int ticksWhenDisabled = ticks;
  QTest::qWait(50);
  EXPECT_EQ(ticks, ticksWhenDisabled);
}

TEST_F(ControlRules, ATickDueWhileItsHandlerRunsIsSkipped) {
  FormTimer& poll = form.Timer2;
  poll.setManualTicking(true);
  poll.setEnabled(true);
  // Starts at true, so the check below can only pass if the nested tick returned false.
  bool nestedRan = true;
  int ticks = 0;
  poll.onTimer = [&] {
    ++ticks;
    nestedRan = poll.tick();
  };
  EXPECT_TRUE(poll.tick());
  EXPECT_EQ(ticks, 1);
  EXPECT_FALSE(nestedRan);
  EXPECT_TRUE(poll.tick()) << "the guard is released after the handler";
}

TEST_F(ControlRules, ClosingTheWindowRaisesQueryUnloadAndCloses) {
  form.onQueryUnload = log.note("query unload");
  // QueryUnload runs once, before the window closes, and close() reports that the window closed.
  EXPECT_TRUE(form.close());
  EXPECT_EQ(log.take(), Events{"query unload"});
  EXPECT_TRUE(form.isHidden());
}

}  // namespace
}  // namespace tessaly::shell
