// The slider's four events, from real mouse and keyboard input: mouse-down and mouse-up for any
// button, scroll while the thumb is dragged, and change once per change of value that is not a
// drag step (code, keyboard, a click on the track, the end of a drag that moved the value).
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTest>
#include <algorithm>
#include <memory>

#include "event_log.h"
#include "handler.h"
#include "slider.h"

namespace tessaly::shell {
namespace {

using testing::EventLog;
using Events = std::vector<std::string>;

class SliderEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    // One style for every run: which button pages and which jumps is the style's choice.
    slider.setStyle(style.get());
    slider.setRange(0, 100);
    slider.setSingleStep(1);
    slider.setPageStep(10);
    slider.setValue(50);
    slider.resize(400, 40);
    slider.show();
    QApplication::processEvents();
    slider.onMouseDown = log.note("down");
    slider.onScroll = log.note("scroll");
    slider.onChange = log.note("change");
    slider.onMouseUp = log.note("up");
  }

  QRect handle() {
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.sliderPosition = slider.sliderPosition();
    option.sliderValue = slider.value();
    option.singleStep = slider.singleStep();
    option.pageStep = slider.pageStep();
    option.subControls = QStyle::SC_All;
    return slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle,
                                          &slider);
  }

  // Drags the thumb through the given horizontal offsets from where it was grabbed.
  void drag(std::initializer_list<int> offsets) {
    const QPoint grab = handle().center();
    QTest::mousePress(&slider, Qt::LeftButton, {}, grab);
    QPoint at = grab;
    for (int offset : offsets) {
      at = grab + QPoint(offset, 0);
      QTest::mouseMove(&slider, at);
    }
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, at);
  }

  // Collapses runs of the same event, so drags of any granularity compare alike.
  static Events collapsed(const Events& events) {
    Events runs;
    for (const std::string& event : events) {
      if (runs.empty() || runs.back() != event) runs.push_back(event);
    }
    return runs;
  }

  std::unique_ptr<QStyle> style{QStyleFactory::create(QStringLiteral("Fusion"))};
  Slider slider;
  EventLog log;
};

TEST_F(SliderEvents, ADragScrollsThenChangesOnceAtItsEnd) {
  drag({10, 40, 80});
  const Events events = log.take();
  EXPECT_EQ(collapsed(events), (Events{"down", "scroll", "change", "up"}));
  EXPECT_EQ(std::count(events.begin(), events.end(), "change"), 1);
  EXPECT_GT(slider.value(), 50);
}

TEST_F(SliderEvents, ADragBackToWhereItStartedChangesNothing) {
  drag({60, 0});
  EXPECT_EQ(collapsed(log.take()), (Events{"down", "scroll", "up"}));
  EXPECT_EQ(slider.value(), 50);
}

TEST_F(SliderEvents, AClickOnTheTrackChangesByAPage) {
  QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(slider.width() - 4, handle().center().y()));
  EXPECT_EQ(log.take(), (Events{"down", "change", "up"}));
  EXPECT_EQ(slider.value(), 60);
}

TEST_F(SliderEvents, AnyMouseButtonAnywhereReportsDownAndUp) {
  for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    for (QPoint at : {handle().center(), QPoint(4, 4)}) {
      QTest::mousePress(&slider, button, {}, at);
      QTest::mouseRelease(&slider, button, {}, at);
      const Events events = log.take();
      ASSERT_FALSE(events.empty());
      EXPECT_EQ(events.front(), "down");
      EXPECT_EQ(events.back(), "up");
      EXPECT_EQ(std::count(events.begin(), events.end(), "scroll"), 0);
      slider.setValue(50);
      log.take();
    }
  }
}

TEST_F(SliderEvents, KeyboardChangesWithoutMouseEvents) {
  QTest::keyClick(&slider, Qt::Key_Right);
  QTest::keyClick(&slider, Qt::Key_PageUp);
  EXPECT_EQ(log.take(), (Events{"change", "change"}));
  EXPECT_EQ(slider.value(), 61);
}

TEST_F(SliderEvents, AssigningRaisesChangeOnlyForADifferentValueInRange) {
  slider.setValue(70);
  slider.setValue(70);
  EXPECT_EQ(log.take(), Events{"change"});

  for (int outside : {-1, 101}) {
    EXPECT_THROW(slider.setValue(outside), InvalidPropertyValue);
    EXPECT_EQ(slider.value(), 70);
  }
  EXPECT_TRUE(log.take().empty());

  // Code that moves the slider while the user holds the thumb raises change, once.
  QTest::mousePress(&slider, Qt::LeftButton, {}, handle().center());
  slider.setValue(20);
  QTest::mouseRelease(&slider, Qt::LeftButton, {}, handle().center());
  EXPECT_EQ(log.take(), (Events{"down", "change", "up"}));
}

}  // namespace
}  // namespace tessaly::shell
