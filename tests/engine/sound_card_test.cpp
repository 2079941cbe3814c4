// The engine playing through the real SDL backend, with SDL's disk driver writing what reaches
// the "sound card" into a file: the file must hold exactly the decoded samples, in order.
#include <stdlib.h>

#include <QElapsedTimer>
#include <QThread>

#include "engine_fixture.h"
#include "number_text.h"
#include "reader_model.h"
#include "sdl_wave_out.h"

namespace tessaly {
namespace {

class SoundCardTest : public EngineTest {
 protected:
  SoundCardTest() {
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", diskFile.c_str(), 1);
  }
  ~SoundCardTest() override {
    player.ReleaseWaveDevice();
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

  // Lets the event loop run until `done` holds; false after `ms` milliseconds.
  bool runUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
      if (timer.elapsed() > ms) return false;
      pump();
      QThread::msleep(2);
    }
    return true;
  }

  // What the sound card received, from its first sound on (the driver writes silence while the
  // device waits for its first buffer).
  std::vector<uint8_t> heard() const {
    std::vector<uint8_t> bytes = testing_support::ReadBytes(diskFile);
    return StartingAtSound(bytes);
  }

  static std::vector<uint8_t> StartingAtSound(const std::vector<uint8_t>& pcm) {
    size_t first = 0;
    while (first + 1 < pcm.size() && pcm[first] == 0 && pcm[first + 1] == 0) first += 2;
    return std::vector<uint8_t>(pcm.begin() + static_cast<long>(first), pcm.end());
  }

  const std::string diskFile = folder.file("soundcard.raw");
  platform::SdlWaveOut sdl;
  platform::PlatformScope useSdl{{.waveOut = &sdl}};
};

TEST_F(SoundCardTest, TheCardReceivesExactlyTheDecodedSamplesInOrder) {
  const std::string path = voxFile(6000);  // 2 seconds
  form.Text15->setText("0");
  open(path);
  play();
  ASSERT_TRUE(
      runUntil([this] { return player.gWaveOut == 0 && player.gPlaying == kFalse; }, 15000));
  const std::vector<uint8_t> expected = StartingAtSound(ReaderModel(path).decode(0, 6000));
  const std::vector<uint8_t> got = heard();
  ASSERT_GE(got.size(), expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), got.begin()));
  // Whatever follows the last buffer is the silence of a device with nothing left to play.
  EXPECT_EQ(std::count(got.begin() + static_cast<long>(expected.size()), got.end(), 0),
            static_cast<long>(got.size() - expected.size()));
  EXPECT_EQ(player.gPosition, player.gDataLength);
}

TEST_F(SoundCardTest, PlayAfterStopResumesWhereTheListenerWasLessTheBackspace) {
  const std::string path = voxFile(15000);  // 5 seconds
  form.Text15->setText("1");
  open(path);
  play();
  ASSERT_TRUE(runUntil([this] { return player.GetPlayedBytes() >= 24000; }, 10000));  // 2 s heard
  const int32_t readAhead = brindle.zq_FilePosition(0, 1);
  stop();
  const int32_t heardBytes = player.gPosition;
  EXPECT_GE(heardBytes, 24000);
  EXPECT_LT(heardBytes / 4, readAhead);
  ASSERT_TRUE(runUntil([this] { return player.gWaveOut == 0; }, 5000));

  play();  // the disk driver starts its file again for the new device
  const int32_t resumeAt = static_cast<int32_t>(RoundHalfEven(heardBytes / 4.0)) - 3000;
  EXPECT_EQ(player.gPosition, 4 * resumeAt);
  ASSERT_TRUE(runUntil([this] { return player.GetPlayedBytes() >= 12000; }, 10000));
  stop();
  ASSERT_TRUE(runUntil([this] { return player.gWaveOut == 0; }, 5000));

  ReaderModel model(path);
  model.decode(0, static_cast<size_t>(readAhead));  // the decoder goes on from its read-ahead
  const std::vector<uint8_t> expected = StartingAtSound(
      model.decode(static_cast<size_t>(resumeAt), static_cast<size_t>(resumeAt) + 3000));
  const std::vector<uint8_t> got = heard();
  ASSERT_GE(got.size(), expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), got.begin()));
}

}  // namespace
}  // namespace tessaly
