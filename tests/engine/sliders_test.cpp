/*
 * Drives the slider and source-rate controls through the fixture and checks what reaches the
 * wave-out format, the decoder control and the shown labels. Speed and source rate together set
 * the device rate and the shown length. Pitch and silence cut reach the player and the decoder,
 * and the two rate boxes stay in step with the control. Releasing the speed slider reopens the
 * device only while playing.
 */
#include "engine_fixture.h"

namespace tessaly {
namespace {

using Kind = platform::ScriptedWaveOut::Kind;

TEST_F(EngineTest, SpeedSetsTheDeviceRateAndTheLengthShown) {
  struct Case {
    const char* sourceKhz;
    int speed;
    uint32_t rate;
    const char* length;  // of a 6000-byte file: 12000 samples
  };
  // The device rate is the source rate in Hz plus 100 per speed step, floored at 1000. For
  // example, 6000 + 60 × 100 = 12000 and 8000 − 30 × 100 = 5000. The length is 12000 samples
  // divided by the rate, rounded: 12000 / 5000 = 2.4 shows 2 s, and at 1000 Hz it shows 12 s.
  const Case cases[] = {
      {"6", 0, 6000, " 00:00:02 "},    {"6", -100, 1000, " 00:00:12 "},
      {"6", -50, 1000, " 00:00:12 "},  {"6", 60, 12000, " 00:00:01 "},
      {"8", 100, 18000, " 00:00:01 "}, {"8", -30, 5000, " 00:00:02 "},
  };
  open(voxFile(6000));
  for (const Case& c : cases) {
    form.Text2(1).setText(c.sourceKhz);
    form.Slider3->setValue(c.speed);
    // The test runs the change handler itself so the format is recomputed with the source rate
    // just typed.
    shell::runHandler(form.Slider3->onChange);
    EXPECT_EQ(player.gWaveFormat.nSamplesPerSec, c.rate) << c.speed;
    // Two bytes per sample frame.
    EXPECT_EQ(player.gWaveFormat.nAvgBytesPerSec, 2 * c.rate);
    EXPECT_EQ(form.Text14->text(), c.length) << c.speed;
  }
}

TEST_F(EngineTest, PitchAndSilenceCutReachTheEngineAndTheDecoder) {
  form.Slider2->setValue(200);
  EXPECT_EQ(player.gPitchOffset, 800);
  form.Slider5->setValue(30);
  EXPECT_EQ(brindle.minhigh(), 30);
  EXPECT_EQ(brindle.minlow(), -30);
  form.Slider5->setValue(0);
  EXPECT_EQ(brindle.minhigh(), 0);
  EXPECT_EQ(brindle.minlow(), 0);
  EXPECT_EQ(form.Label5->text(), "0");
}

TEST_F(EngineTest, SourceRateBoxesKeepTheControlInStep) {
  struct Case {
    const char* typed;
    const char* shown;
  };
  // In these cases only 6 and 8 are kept. 7.5 rounds to 8, while 7, empty text, letters and 99999
  // fall back to 6. Either box updates the other and the control.
  const Case cases[] = {{"8", "8"}, {"7", "6"},     {"7.5", "8"}, {"", "6"},
                        {"x", "6"}, {"99999", "6"}, {"8", "8"}};
  for (int box : {0, 1}) {
    for (const Case& c : cases) {
      form.Text2(box).setText(c.typed);
      EXPECT_EQ(form.Text2(0).text(), c.shown) << c.typed;
      EXPECT_EQ(form.Text2(1).text(), c.shown) << c.typed;
      EXPECT_EQ(QString::number(brindle.pmsrkhz()), c.shown);
    }
  }
  form.Text2(1).setSelStart(0);
  form.Text2(1).onGotFocus();
  // Getting focus selects the box's one-character text.
  EXPECT_EQ(form.Text2(1).selLength(), 1);
}

TEST_F(EngineTest, TheValueLabelShowsOnlyWhileASliderIsHeld) {
  for (shell::Slider* slider : {form.Slider1, form.Slider2, form.Slider3, form.Slider5}) {
    EXPECT_TRUE(form.Label5->isHidden());
    slider->onMouseDown();
    EXPECT_FALSE(form.Label5->isHidden());
    EXPECT_EQ(form.Label5->text(), QString::number(slider->value()));
    slider->onMouseUp();
    EXPECT_TRUE(form.Label5->isHidden());
  }
}

TEST_F(EngineTest, ReleasingTheSpeedSliderRestartsAPlayOnce) {
  open(voxFile(30000));
  form.Slider3->onMouseDown();
  form.Slider3->setValue(10);
  form.Slider3->onMouseUp();
  // While stopped, releasing the slider only changes the rate and opens no device.
  EXPECT_EQ(fakes.waveOut.count(Kind::kOpen), 0u);  // stopped: only the rate changes
  play();
  pump();
  form.Slider3->onMouseDown();
  form.Slider3->setValue(20);
  form.Slider3->onMouseUp();
  // While playing, the release closes and reopens the device once more (a second open), and it
  // ends by preparing buffers. Playback goes on at 6000 + 20 × 100 Hz.
  EXPECT_EQ(fakes.waveOut.count(Kind::kOpen), 2u);
  EXPECT_EQ(fakes.waveOut.calls().back().kind, Kind::kPrepare);
  EXPECT_EQ(player.gPlaying, kTrue);
  EXPECT_EQ(player.gWaveFormat.nSamplesPerSec, 8000u);
}

}  // namespace
}  // namespace tessaly
