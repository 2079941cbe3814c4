#include "engine_fixture.h"

namespace tessaly {
namespace {

constexpr int32_t kVoxBytesPerSecond = 3000;  // at 6 kHz and normal speed

class SeekingTest : public EngineTest {
 protected:
  // A click of Rewind (0) or Forward (1) at a time of day, in seconds.
  int32_t clickAt(int button, double timeOfDay) {
    fakes.clock.setTimeOfDay(timeOfDay);
    form.Command5(button).press();
    return brindle.zq_FilePosition(0, 1);
  }
};

TEST_F(SeekingTest, QuickRepeatsSpeedUpOnALongFileOnly) {
  struct Case {
    const char* what;
    size_t fileSeconds;
    int button;
    std::vector<double> clicks;  // times of day
    std::vector<int32_t> steps;  // seconds moved by each click
  };
  const Case cases[] = {
      {"rewind, 1 s apart", 300, 0, {1000, 1001, 1002, 1003, 1004}, {5, 5, 5, 10, 15}},
      {"rewind on a short file", 100, 0, {1000, 1001, 1002, 1003, 1004}, {5, 5, 5, 5, 5}},
      {"a slow click starts over", 300, 0, {1000, 1001, 1002, 1003, 1006}, {5, 5, 5, 10, 5}},
      {"forward, 1 s apart", 300, 1, {1000, 1001, 1002, 1003, 1004}, {5, 5, 5, 10, 15}},
      {"forward over midnight", 300, 1, {86398, 86399, 0.2, 1, 2}, {5, 5, 5, 10, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open(voxFile(c.fileSeconds * kVoxBytesPerSecond));
    form.Text10->setText("5");
    form.Text11->setText("5");
    int32_t position = c.button == 0 ? 200 * kVoxBytesPerSecond : 0;
    brindle.zq_FilePosition(position, 0);
    // The first click comes long after any earlier one.
    player.gLastTransportTime = static_cast<int32_t>(c.clicks[0]) - 100;
    player.gLastTransportIndex = static_cast<int16_t>(c.button);
    for (size_t i = 0; i < c.clicks.size(); ++i) {
      const int32_t next = clickAt(c.button, c.clicks[i]);
      EXPECT_EQ(std::abs(next - position), c.steps[i] * kVoxBytesPerSecond) << "click " << i;
      position = next;
    }
    EXPECT_EQ(player.gPosition, 4 * position);
  }
}

TEST_F(SeekingTest, TheFileEndsStopTheMoveAndTheSpeedUp) {
  open(voxFile(300 * kVoxBytesPerSecond));
  form.Text10->setText("5");
  form.Text11->setText("5");
  // Rewind at 2 s by 5 s: to the start, multiplier back to 1.
  brindle.zq_FilePosition(2 * kVoxBytesPerSecond, 0);
  player.gRewindBoost = 4;
  EXPECT_EQ(clickAt(0, 1000), 0);
  EXPECT_EQ(player.gRewindBoost, 1);
  // Forward by more than remains: to the end, multiplier back to 1.
  brindle.zq_FilePosition(298 * kVoxBytesPerSecond, 0);
  player.gForwardBoost = 4;
  EXPECT_EQ(clickAt(1, 1010), 300 * kVoxBytesPerSecond);
  EXPECT_EQ(player.gForwardBoost, 1);
  // Forward at the very end moves nothing.
  EXPECT_EQ(clickAt(1, 1020), 300 * kVoxBytesPerSecond);
  EXPECT_EQ(player.gPosition, 4 * 300 * kVoxBytesPerSecond);
}

TEST_F(SeekingTest, SecondsFarBeyondTheFileMoveToItsEnds) {
  struct Case {
    int button;
    const char* seconds;
    int32_t from, to;  // seconds into a 300 s file
  };
  const Case cases[] = {
      {1, "1000000", 0, 300},          {1, "2147483647", 10, 300}, {1, "1e12", 10, 300},
      {0, "1000000", 200, 0},          {0, "2147483647", 200, 0},  {0, "1e12", 200, 0},
      {1, "9999999999999999", 0, 300},
  };
  open(voxFile(300 * kVoxBytesPerSecond));
  double timeOfDay = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button == 0 ? "rewind " : "forward ") + c.seconds);
    form.Text10->setText(c.seconds);
    form.Text11->setText(c.seconds);
    brindle.zq_FilePosition(c.from * kVoxBytesPerSecond, 0);
    // Quick repeats raise the multiplier too.
    for (int click = 0; click < 4; ++click) {
      brindle.zq_FilePosition(c.from * kVoxBytesPerSecond, 0);
      EXPECT_EQ(clickAt(c.button, timeOfDay += 0.5), c.to * kVoxBytesPerSecond) << click;
    }
    timeOfDay += 100;
  }
}

TEST_F(SeekingTest, SwitchingDirectionMakesTheNextClickAFirstClick) {
  open(voxFile(300 * kVoxBytesPerSecond));
  form.Text10->setText("5");
  form.Text11->setText("5");
  brindle.zq_FilePosition(100 * kVoxBytesPerSecond, 0);
  player.gForwardBoost = 5;
  player.gForwardRepeats = 2;
  clickAt(0, 1000);
  EXPECT_EQ(clickAt(1, 1000.4) - 95 * kVoxBytesPerSecond, 5 * kVoxBytesPerSecond);
  EXPECT_EQ(player.gForwardBoost, 1);
}

TEST_F(SeekingTest, ASeekStopsPlaybackAndLeavesItStopped) {
  open(voxFile(30 * kVoxBytesPerSecond));
  form.Text11->setText("2");
  play();
  pump();
  clickAt(1, 1000);
  EXPECT_EQ(player.gPlaying, kFalse);
  pump();
  EXPECT_EQ(player.gWaveOut, 0u);
}

TEST_F(SeekingTest, ThePositionSliderSeeksOnRelease) {
  open(voxFile(10 * kVoxBytesPerSecond));
  play();
  pump();
  form.Slider4->onMouseDown();
  EXPECT_EQ(player.gPlaying, kFalse);
  EXPECT_EQ(player.gSeekDragging, kTrue);
  form.Slider4->setValue(50);
  form.Slider4->onMouseUp();
  EXPECT_EQ(brindle.zq_FilePosition(0, 1), 5 * kVoxBytesPerSecond);
  EXPECT_EQ(player.gPosition, 4 * 5 * kVoxBytesPerSecond);
  EXPECT_EQ(player.gSeekDragging, kFalse);
  pump();
  EXPECT_EQ(player.gPlaying, kFalse);
}

TEST_F(SeekingTest, TheDisplayShowsTheHeardPosition) {
  open(voxFile(10 * kVoxBytesPerSecond));
  play();
  pump();
  for (int i = 0; i < 25; ++i) returnOne();  // 2.5 s of 10 heard
  form.Timer1.tick();
  EXPECT_EQ(form.Slider4->value(), 25);
  EXPECT_EQ(form.ProgressBar1->value(), 25);
  EXPECT_EQ(form.Text13->text(), " 00:00:02 ");
  // While the slider is held the display leaves it alone.
  player.gSeekDragging = kTrue;
  form.Slider4->setValue(80);
  form.Timer1.tick();
  EXPECT_EQ(form.Slider4->value(), 80);
  // Bytes played beyond the decoded ones never push it past its end.
  player.gSeekDragging = kFalse;
  player.gPosition = player.gDataLength;
  form.Timer1.tick();
  EXPECT_EQ(form.Slider4->value(), 100);
}

}  // namespace
}  // namespace tessaly
