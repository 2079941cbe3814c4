/*
 * Tests of the player's ring of wave-out buffers, run against the scripted device of EngineTest:
 * the test returns buffers one at a time with returnOne or returnNext, pump runs the queued Qt
 * events that handle them, and written() is compared with ReaderModel's decoding of the same VOX
 * file. A test file plays at 6 kHz, 12000 PCM bytes a second, and each VOX byte decodes to four
 * PCM bytes. The cases cover playing to the end, stop and resume with the backspace, pitch,
 * commands arriving during the end-of-data drain, and device open and prepare failures.
 */
#include <functional>

#include "engine_fixture.h"
#include "reader_model.h"

namespace tessaly {
namespace {

using Kind = platform::ScriptedWaveOut::Kind;

class BufferRingTest : public EngineTest {
 protected:
  // Returns buffers until the play has ended by itself (bounded).
  void playToTheEnd() {
    // Bounded so that a play that never ends fails the test instead of hanging it; gWaveOut back
    // at 0 marks the end.
    for (int i = 0; i < 10000 && player.gWaveOut != 0; ++i) returnOne();
    ASSERT_EQ(player.gWaveOut, 0u) << "the play did not end";
  }

  // Returns buffers until the end of the data is reached, and runs `command` once from inside
  // the drain that plays out the last buffers, as a click or a pedal tick arriving then would.
  bool runDuringTheDrain(const std::function<void()>& command) {
    bool ran = false;
    // Each pass returns one buffer and queues the check behind its handling, so the command runs
    // at the first moment the drain has begun.
    for (int i = 0; i < 10000 && !ran && fakes.waveOut.returnNext(); ++i) {
      QMetaObject::invokeMethod(
          &form,
          [&] {
            // Checks queued in earlier passes may run later; the flag keeps the command to a
            // single run.
            if (!player.gDraining || ran) return;
            ran = true;
            command();
          },
          Qt::QueuedConnection);
      pump();
    }
    return ran;
  }
};

TEST_F(BufferRingTest, PlaysEveryDecodedByteOnceAndEndsAtTheLength) {
  const std::string path = voxFile(3000);
  open(path);
  play();
  pump();
  // The ring holds five buffers, all queued by the first pump.
  EXPECT_EQ(fakes.waveOut.queued(), 5u);
  playToTheEnd();
  // Every decoded byte reaches the device once and in order, with nothing after the last one.
  EXPECT_EQ(written(), ReaderModel(path).decode(0, 3000));
  EXPECT_EQ(player.gPlaying, kFalse);
  EXPECT_EQ(player.gPosition, player.gDataLength);
  EXPECT_EQ(form.Slider4->value(), 100);
  EXPECT_EQ(form.ProgressBar1->value(), 100);
  EXPECT_EQ(form.Text13->text(), form.Text14->text());
  EXPECT_TRUE(form.Command3->isEnabled());
  EXPECT_EQ(fakes.waveOut.count(Kind::kClose), 1u);
}

TEST_F(BufferRingTest, StopAndPlayResumeAtTheHeardPositionLessTheBackspace) {
  const std::string path = voxFile(30000);
  form.Text15->setText("2");
  open(path);
  play();
  pump();
  // 30 returned buffers of 1200 bytes are 36000 bytes, 3 s; with the five still queued, 42000
  // bytes, 3.5 s, were decoded.
  for (int i = 0; i < 30; ++i) returnOne();  // 3 s heard, 3.5 s decoded
  stop();
  // 36000 PCM bytes heard are 36000 / 4 = 9000 VOX bytes into the file, not the decoder's
  // read-ahead.
  EXPECT_EQ(player.gPosition, 36000);
  EXPECT_EQ(brindle.zq_FilePosition(0, 1), 9000);
  pump();  // the returned buffers tear the ring down
  EXPECT_EQ(player.gWaveOut, 0u);

  const size_t before = written().size();
  play();
  // A backspace of 2 s is 6000 VOX bytes: 9000 - 6000 = 3000, which is 12000 PCM bytes.
  EXPECT_EQ(player.gPosition, 4 * (9000 - 6000));
  pump();
  ReaderModel model(path);
  // 3.5 s are 10500 VOX bytes; after them, the first resumed buffer of 1200 bytes must equal VOX
  // bytes 3000 to 3300.
  model.decode(0, 10500);  // the decoder goes on from the state the read-ahead left
  const std::vector<uint8_t> resumed(written().begin() + static_cast<long>(before),
                                     written().begin() + static_cast<long>(before) + 1200);
  EXPECT_EQ(resumed, model.decode(3000, 3300));
}

TEST_F(BufferRingTest, StopWithPitchFoldsOnlyTheDecodedBytesThatWereHeard) {
  // Pitch 200 at "1x" and 6 kHz: each 1200-byte buffer plays 400 decoded bytes, then 800 more.
  struct Case {
    uint32_t played;  // bytes the device has played
    int32_t heard;    // decoded PCM bytes among them
  };
  // 30 buffers give 30 × 400 = 12000 heard; 200 or 400 bytes into the 31st buffer add those bytes,
  // and 600 is past its 400 fresh bytes, so it stays at 12400.
  const Case cases[] = {{36000, 12000}, {36200, 12200}, {36400, 12400}, {36600, 12400}};
  form.Slider2->setValue(200);
  // No backspace, so the stop position is exactly the heard position.
  form.Text15->setText("0");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.played);
    open(voxFile(30000));
    play();
    pump();
    for (int i = 0; i < 30; ++i) returnOne();
    fakes.waveOut.setPosition(c.played);
    stop();
    EXPECT_EQ(player.gPosition, c.heard);
    EXPECT_EQ(brindle.zq_FilePosition(0, 1), c.heard / 4);
    pump();
  }
}

TEST_F(BufferRingTest, TheReturnedBuffersTearTheStoppedRingDown) {
  open(voxFile(30000));
  play();
  pump();
  returnOne();
  const platform::WaveOutHandle device = player.gWaveOut;
  stop();
  EXPECT_TRUE(fakes.waveOut.isOpen(device));  // Stop itself does not close the device
  EXPECT_EQ(fakes.waveOut.count(Kind::kUnprepare), 0u);
  // Pumping hands the returned buffers to the player, which unprepares one per ring buffer and
  // then closes.
  pump();
  EXPECT_FALSE(fakes.waveOut.isOpen(device));
  EXPECT_EQ(player.gWaveOut, 0u);
  EXPECT_EQ(fakes.waveOut.count(Kind::kUnprepare), 5u);
  // Later messages of the closed device change nothing.
  EXPECT_EQ(fakes.waveOut.count(Kind::kClose), 1u);
}

TEST_F(BufferRingTest, PlayAtTheEnd) {
  struct Case {
    const char* what;
    int loop;
    const char* backspace;
    bool playsAgain;
    int32_t startsAt;
  };
  // A backspace of 1 s is 3000 VOX bytes, so the last case restarts at 4 × (6000 - 3000) = 12000
  // PCM bytes.
  const Case cases[] = {
      {"without Loop the end is met again", 0, "0", false, 0},
      {"Loop starts from the beginning", 1, "0", true, 0},
      {"Loop with a backspace still starts at 0", 1, "1", true, 0},
      {"a backspace plays the last seconds again", 0, "1", true, 4 * (6000 - 3000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form.Check4->setValue(c.loop);
    form.Text15->setText(c.backspace);
    open(voxFile(6000));
    play();
    pump();
    playToTheEnd();
    play();
    if (c.playsAgain) {
      EXPECT_EQ(player.gPosition, c.startsAt);
    }
    pump();
    EXPECT_EQ(player.gPlaying != kFalse, c.playsAgain);
    if (!c.playsAgain) {
      EXPECT_EQ(player.gWaveOut, 0u);
      EXPECT_EQ(form.Slider4->value(), 100);
      EXPECT_EQ(form.Text13->text(), form.Text14->text());
    }
    stop();
    pump();
  }
}

TEST_F(BufferRingTest, ACommandDuringTheEndOfDataDrainActsOnTheEndedPlay) {
  // One second at 6 kHz is 3000 VOX bytes, since each byte holds two samples.
  constexpr int32_t kSecond = 3000;  // VOX bytes
  struct Case {
    const char* what;
    std::function<void()> command;
    int32_t offsetAfter;  // VOX bytes
    int32_t dataLengthAfter;
  };
  // With one-second Rewind and Forward on a 6 s file, Rewind ends at 5 s, Forward stays at the
  // end, and Open loads a 1 s file at 0.
  const Case cases[] = {
      {"Rewind", [this] { form.Command5(0).press(); }, 5 * kSecond, 24 * kSecond},
      {"Forward", [this] { form.Command5(1).press(); }, 6 * kSecond, 24 * kSecond},
      {"Stop", [this] { stop(); }, 6 * kSecond, 24 * kSecond},
      {"Open", [this] { player.OpenPlayerFile(voxFile(kSecond, "next.vox")); }, 0, 4 * kSecond},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form.Text10->setText("1");
    form.Text11->setText("1");
    form.Text15->setText("0");
    open(voxFile(6 * kSecond));
    play();
    pump();
    ASSERT_TRUE(runDuringTheDrain(c.command));
    pump();
    EXPECT_EQ(player.gWaveOut, 0u);
    EXPECT_EQ(player.gDataLength, c.dataLengthAfter);
    EXPECT_EQ(brindle.zq_FilePosition(0, 1), c.offsetAfter);
    EXPECT_EQ(player.gPosition, 4 * c.offsetAfter);
    form.Timer1.tick();
    // Rewind, for example: 100 × 60000 / 72000 gives 83 after integer division.
    EXPECT_EQ(form.Slider4->value(), 100 * 4 * c.offsetAfter / c.dataLengthAfter);
    // The next Play plays from there.
    const size_t before = written().size();
    play();
    pump();
    // Only a position short of the end plays again: Rewind and Open do, Forward and Stop do not.
    EXPECT_EQ(player.gPlaying != kFalse, c.offsetAfter < c.dataLengthAfter / 4);
    if (player.gPlaying) {
      EXPECT_GT(written().size(), before);
    }
    stop();
    pump();
  }
}

TEST_F(BufferRingTest, ClosingTheWindowDuringTheEndOfDataDrainLetsGoOfEverything) {
  open(voxFile(6000));
  play();
  pump();
  const platform::WaveOutHandle device = player.gWaveOut;
  ASSERT_TRUE(runDuringTheDrain([&] { form.close(); }));
  pump();
  EXPECT_FALSE(fakes.waveOut.isOpen(device));
  EXPECT_EQ(player.gWaveOut, 0u);
  EXPECT_EQ(player.gPlaying, kFalse);
  EXPECT_EQ(player.gBufferPointers[1], nullptr);
  EXPECT_EQ(brindle.zq_FileSz(), -2);
}

// Each speed step is 100 Hz above 6000: 3 is refused at 6300, 2 at 6200, and 1 opens at 6100.
TEST_F(BufferRingTest, ARefusedRateWalksTheSpeedTowardsNormal) {
  open(voxFile(3000));
  form.Slider3->setValue(3);
  fakes.waveOut.refuseRate(6300);
  fakes.waveOut.refuseRate(6200);
  play();
  EXPECT_EQ(form.Slider3->value(), 1);
  EXPECT_EQ(player.gPlaying, kTrue);
  EXPECT_EQ(player.gWaveFormat.nSamplesPerSec, 6100u);
  EXPECT_TRUE(fakes.messageBoxes.shown().empty());
  EXPECT_TRUE(form.Label9->isHidden());
  EXPECT_FALSE(form.Slider3->isHidden());
  EXPECT_EQ(player.gOpenRetries, 0);
}

TEST_F(BufferRingTest, ADeviceThatRefusesEveryRateGivesUpWithAMessage) {
  struct Case {
    int speed;
    int16_t retriesBefore;
    int wantOpens;
  };
  // At normal speed there is nothing to adjust; otherwise 200 failures in a row end it.
  const Case cases[] = {{0, 0, 1}, {-2, 0, 3}, {50, 197, 3}};
  open(voxFile(3000));
  fakes.waveOut.refuseEveryOpen(platform::WAVERR_BADFORMAT);
  for (const Case& c : cases) {
    const size_t opensBefore = fakes.waveOut.count(Kind::kOpen);
    const size_t shownBefore = fakes.messageBoxes.shown().size();
    form.Slider3->setValue(c.speed);
    player.gOpenRetries = c.retriesBefore;
    play();
    EXPECT_EQ(fakes.waveOut.count(Kind::kOpen) - opensBefore, static_cast<size_t>(c.wantOpens));
    ASSERT_EQ(fakes.messageBoxes.shown().size(), shownBefore + 1);
    const auto& box = fakes.messageBoxes.shown().back();
    EXPECT_EQ(box.title, "KORVAN(tm) Tessaly Invalid file");
    EXPECT_TRUE(box.text.startsWith("Program reports error playing file.\r\n"));
    EXPECT_TRUE(box.text.contains("Try setting all adjustments to normal.\r\n"));
    EXPECT_EQ(box.style & platform::kMessageBoxIconMask, platform::MB_ICONINFORMATION);
    EXPECT_EQ(player.gPlaying, kFalse);
    EXPECT_TRUE(form.Label9->isHidden());
    EXPECT_FALSE(form.Slider3->isHidden());
    EXPECT_TRUE(form.Command3->isEnabled());
  }
}

TEST_F(BufferRingTest, APrepareFailureClosesTheDeviceWithAMessage) {
  open(voxFile(3000));
  fakes.waveOut.failPrepare(platform::MMSYSERR_NOMEM, 2);
  play();
  ASSERT_EQ(fakes.messageBoxes.shown().size(), 1u);
  const auto& box = fakes.messageBoxes.shown().back();
  EXPECT_EQ(box.title, "KORVAN(tm) Tessaly");
  EXPECT_EQ(box.style, platform::MB_OK | platform::MB_ICONEXCLAMATION);
  EXPECT_FALSE(box.text.isEmpty());
  EXPECT_EQ(player.gWaveOut, 0u);
  EXPECT_EQ(player.gPlaying, kFalse);
  // Preparing stops at the failing buffer: three prepares rather than the five of a full ring.
  EXPECT_EQ(fakes.waveOut.count(Kind::kPrepare), 3u);
  EXPECT_TRUE(form.Command3->isEnabled());
}

TEST_F(BufferRingTest, PitchPlaysWhatTheBufferHoldsAfterItsFreshBytes) {
  const std::string path = voxFile(3000);
  for (int pitch : {0, 200}) {
    SCOPED_TRACE(pitch);
    form.Slider2->setValue(pitch);
    open(path);
    const size_t before = written().size();
    play();
    pump();
    // Pitch 0 fills all 1200 bytes with fresh PCM; pitch 200 leaves 400, decoded from 100 VOX
    // bytes, and 800 zero bytes after them.
    const int fresh = 1200 - 4 * pitch;
    // Five buffers of 1200 bytes are written whatever the pitch.
    ASSERT_EQ(written().size() - before, 5u * 1200);
    ReaderModel model(path);
    const std::vector<uint8_t> first(written().begin() + static_cast<long>(before),
                                     written().begin() + static_cast<long>(before) + 1200);
    EXPECT_EQ(std::vector<uint8_t>(first.begin(), first.begin() + fresh),
              model.decode(0, static_cast<size_t>(fresh / 4)));
    EXPECT_EQ(std::count(first.begin() + fresh, first.end(), 0), 1200 - fresh);
    stop();
    pump();
  }
}

}  // namespace
}  // namespace tessaly
