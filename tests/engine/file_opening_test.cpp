/*
 * Tests for opening a recording: buffer sizing, what an open resets, and how empty, missing,
 * unreadable, foreign-format and very large files are treated. The subclass fixture checks, after
 * a good recording, that a refused open shows one exclamation box naming the file and the reason,
 * stops Timer1, and keeps the earlier recording both in the player and in the decoder control.
 * Other tests check that the window is hooked only once across opens, and that reopening releases
 * a device that still holds buffers.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QProgressBar>
#include <cstring>
#include <filesystem>

#include "engine_fixture.h"
#include "format_time.h"
#include "number_text.h"

namespace tessaly {
namespace {

// Options 0 to 3 hold 0.1 to 0.4 seconds of 16-bit audio: 0.1 s at 6 kHz is 6000 × 2 × 0.1 = 1200
// bytes, and at 8 kHz it is 1600. Options 4 to 6 are fixed sizes whatever the rate.
TEST_F(EngineTest, BufferSizeFollowsTheRateAndTheChosenOption) {
  struct Case {
    int option;
    int32_t at6k, at8k;
  };
  const Case cases[] = {{0, 1200, 1600}, {1, 2400, 3200}, {2, 3600, 4800},  {3, 4800, 6400},
                        {4, 4096, 4096}, {5, 8192, 8192}, {6, 16384, 16384}};
  const std::string path = voxFile(600);
  for (const Case& c : cases) {
    // The size is worked out when the file opens, so each option and each rate is followed by a
    // fresh open.
    form.Option1(c.option).setValue(true);
    form.Text2(1).setText("6");
    open(path);
    EXPECT_EQ(player.gBufferSize, c.at6k) << form.Option1(c.option).text().toStdString();
    form.Text2(1).setText("8");
    open(path);
    EXPECT_EQ(player.gBufferSize, c.at8k) << form.Option1(c.option).text().toStdString();
  }
  // 5 buffers of 16384 bytes at 16000 bytes a second, shown as the bar's tip.
  EXPECT_EQ(form.ProgressBar1->toolTip(), " Current buffer size  00:00:20  ");
}

TEST_F(EngineTest, OpeningReadiesTheFileForPlaying) {
  // Disabled on purpose first, to show that the open turns Play on again.
  form.Command3->setEnabled(false);
  open(voxFile(6000));
  // 6000 VOX bytes × 2 samples × 2 bytes = 24000 PCM bytes, and 12000 bytes a second means two
  // seconds of playing time.
  EXPECT_EQ(player.gDataLength, 24000);
  EXPECT_EQ(player.gWaveFormat.nSamplesPerSec, 6000u);
  EXPECT_EQ(player.gWaveFormat.nAvgBytesPerSec, 12000u);
  EXPECT_EQ(player.gBytesPerFrame, 2);
  EXPECT_EQ(player.gPosition, 0);
  EXPECT_EQ(player.gPlaying, kFalse);
  EXPECT_TRUE(form.Command3->isEnabled());
  EXPECT_TRUE(form.Command5(1).isEnabled());
  EXPECT_EQ(form.Text14->text(), " 00:00:02 ");
  EXPECT_EQ(form.Label2(3).text(), "Khz");
  // Every open starts the ring with silent buffers of the current size.
  for (int i = 1; i <= player.gBufferCount; ++i) {
    // The buffer table is indexed from 1 to gBufferCount, so slot 0 is not checked.
    const char* memory = player.gBufferPointers[static_cast<size_t>(i)];
    EXPECT_EQ(std::count(memory, memory + player.gBufferSize, 0), player.gBufferSize);
  }
}

// With no data, a Timer1 tick resets the slider to 0–100 and puts the progress bar at its minimum,
// overwriting the values set just before.
TEST_F(EngineTest, AnEmptyFileOpensAndShowsNoPosition) {
  open(voxFile(0));
  EXPECT_EQ(player.gDataLength, 0);
  form.Slider4->setMaximum(50);
  form.ProgressBar1->setValue(40);
  form.Timer1.tick();
  EXPECT_EQ(form.Slider4->minimum(), 0);
  EXPECT_EQ(form.Slider4->maximum(), 100);
  EXPECT_EQ(form.ProgressBar1->value(), form.ProgressBar1->minimum());
}

// The new path is shown, but the earlier data and buffers stay in place, Play stays enabled, and
// both timers stop.
TEST_F(EngineTest, AFailedOpenKeepsTheOldFileButStopsTheTimers) {
  open(voxFile(6000));
  player.gPedalCount = 1;
  form.Timer2.setEnabled(true);
  // Holding the same pointer afterwards shows the buffers were not reallocated.
  char* const buffer = player.gBufferPointers[1];
  player.OpenPlayerFile(folder.file("missing.vox"));
  EXPECT_EQ(form.Text1(3).text().toStdString(), folder.file("missing.vox"));
  EXPECT_FALSE(form.Timer1.enabled());
  EXPECT_FALSE(form.Timer2.enabled());
  EXPECT_EQ(player.gDataLength, 24000);
  EXPECT_EQ(player.gBufferPointers[1], buffer);
  EXPECT_TRUE(form.Command3->isEnabled());
}

// Each call first opens a good 6000-byte recording, so the control's file size of 6000 afterwards
// proves the refused file never replaced it.
class OpenRefusalTest : public EngineTest {
 protected:
  // Opens `path` after a good recording: one message names the file and `reason`, and the
  // recording opened before stays as it was, in the player and in the control.
  void expectRefused(const std::string& path, const std::string& reason) {
    SCOPED_TRACE(path);
    open(voxFile(6000));
    const size_t shownBefore = fakes.messageBoxes.shown().size();
    player.OpenPlayerFile(path);
    ASSERT_EQ(fakes.messageBoxes.shown().size(), shownBefore + 1);
    const auto& box = fakes.messageBoxes.shown().back();
    EXPECT_TRUE(box.text.contains(QString::fromStdString(path))) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QString::fromStdString(reason))) << box.text.toStdString();
    EXPECT_EQ(box.title, "KORVAN(tm) Tessaly");
    EXPECT_EQ(box.style, platform::MB_OK | platform::MB_ICONEXCLAMATION);
    EXPECT_EQ(player.gDataLength, 24000);
    EXPECT_FALSE(form.Timer1.enabled());
    EXPECT_TRUE(form.Command3->isEnabled());
    EXPECT_EQ(brindle.zq_FileSz(), 6000);
  }
};

TEST_F(OpenRefusalTest, AFileThatCannotBeOpenedIsNamedWithTheSystemsReason) {
  // A missing file, a directory, a FIFO, a file of exactly 2^31 bytes and a file without read
  // permission each give their own reason.
  expectRefused(folder.file("missing.vox"), std::strerror(ENOENT));
  expectRefused(folder.path().string(), std::strerror(EISDIR));
  const std::string fifo = folder.file("pipe.vox");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  expectRefused(fifo, "not a regular file");
  const std::string huge = folder.file("huge.vox");
  std::filesystem::resize_file(voxFile(0, "huge.vox"), uintmax_t{1} << 31);
  expectRefused(huge, std::strerror(EFBIG));
  // Root ignores the zero mode, so the permission case would open instead of being refused.
  if (::geteuid() != 0) {  // the superuser reads whatever the permissions say
    const std::string locked = voxFile(3000, "locked.vox");
    ::chmod(locked.c_str(), 0);
    expectRefused(locked, std::strerror(EACCES));
  }
}

// Files that start with another format's signature are refused with that format named; the leading
// bytes are padded to 4096 with filler.
TEST_F(OpenRefusalTest, AFileOfAnotherAudioFormatIsNamedAndRefused) {
  using Bytes = std::vector<uint8_t>;
  using namespace std::string_view_literals;
  const auto text = [](std::string_view s) { return Bytes(s.begin(), s.end()); };
  struct Case {
    const char* format;
    Bytes start;
  };
  const Case cases[] = {
      {"a WAV file", text("RIFF\x24\x10\0\0WAVEfmt "sv)},
      {"an MP3 file", text("ID3\x04\0\0\0\0\x10\x00"sv)},
      {"an MP3 file", {0xFF, 0xFB, 0x90, 0x64, 0x00}},
      {"an Ogg file", text("OggS\0\x02"sv)},
      {"a FLAC file", text("fLaC\0\0\0\x22"sv)},
      {"an AIFF file", text("FORM\0\0\x10\0AIFF"sv)},
      {"an AIFF file", text("FORM\0\0\x10\0AIFC"sv)},
      {"an AU file", text(".snd\0\0\0\x18"sv)},
  };
  // The same path is rewritten on each pass, and every pass opens a good recording first.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    Bytes bytes = c.start;
    bytes.resize(4096, 0x11);
    const std::string path = folder.file("message.wav");
    testing_support::WriteBytes(path, bytes);
    expectRefused(path, std::string("is ") + c.format + ", not a VOX recording.");
  }
  // VOX has no header: bytes that only begin like another format's are still played.
  for (const Bytes& start :
       {Bytes{0xFF, 0xF0, 0xF0}, Bytes{0xFF, 0xFF, 0xFF}, text("RIFF\0\0\0\0AVI "sv)}) {
    // These starts look like other formats at first but do not match any signature, so they open
    // without a box.
    Bytes bytes = start;
    bytes.resize(4096, 0x11);
    const std::string path = folder.file("odd.vox");
    testing_support::WriteBytes(path, bytes);
    const size_t shownBefore = fakes.messageBoxes.shown().size();
    open(path);
    EXPECT_EQ(fakes.messageBoxes.shown().size(), shownBefore);
  }
}

// 600 MiB and 2^31 − 1 bytes both open with their full length; one byte more, 2^31, is the size
// refused as too big above.
TEST_F(EngineTest, RecordingsAbove512MiBOpenWithTheirWholeLengthAndPlay) {
  constexpr int64_t kMiB = 1024 * 1024;
  open(voxFile(6000));  // a small file first: nothing of it may stay behind
  for (const int64_t bytes : {600 * kMiB, 2048 * kMiB - 1}) {
    SCOPED_TRACE(bytes);
    const std::string path = folder.file("long.vox");
    std::filesystem::resize_file(voxFile(3000, "long.vox"), static_cast<uintmax_t>(bytes));
    open(path);
    // Each VOX byte gives 4 PCM bytes, so the length stays beyond 32 bits without wrapping.
    EXPECT_EQ(player.gDataLength, 4 * bytes);
    // 2 samples a byte at 6000 a second.
    EXPECT_EQ(form.Text14->text().toStdString(), FormatTime(static_cast<double>(bytes) * 2 / 6000));
    form.Slider4->onMouseDown();
    form.Slider4->setValue(90);
    form.Slider4->onMouseUp();
    // Dragging the slider to 90 seeks to 90% of the VOX bytes, rounded half to even, and the
    // player position is 4 times that.
    const int32_t offset = static_cast<int32_t>(RoundHalfEven(0.9 * static_cast<double>(bytes)));
    EXPECT_EQ(brindle.zq_FilePosition(0, 1), offset);
    EXPECT_EQ(player.gPosition, 4 * int64_t{offset});
    // No step back on play, so the position afterwards reflects playback alone.
    form.Text15->setText("0");
    play();
    pump();
    for (int i = 0; i < 10; ++i) returnOne();
    form.Timer1.tick();
    EXPECT_EQ(form.Slider4->value(), 90);
    stop();
    // After ten buffers were handed back, the position has moved 12000 PCM bytes, and the
    // control's offset 3000 VOX bytes, the same 4:1 ratio.
    EXPECT_EQ(player.gPosition, 4 * int64_t{offset} + 12000);
    EXPECT_EQ(brindle.zq_FilePosition(0, 1), offset + 3000);
    pump();
    std::filesystem::remove(path);
  }
}

// Repeated opens, of the same file and of another, keep the first hook: the saved old procedure is
// unchanged and the window has exactly one hook child.
TEST_F(EngineTest, TheWindowIsHookedOnce) {
  const std::string path = voxFile(600);
  open(path);
  platform::WindowProcHook* const hook = player.gOldWindowProc;
  ASSERT_NE(hook, nullptr);
  open(path);
  open(voxFile(300, "other.vox"));
  EXPECT_EQ(player.gOldWindowProc, hook);
  const QObjectList children = form.children();
  EXPECT_EQ(std::count_if(children.begin(), children.end(),
                          [](QObject* child) {
                            return dynamic_cast<platform::WindowProcHook*>(child) != nullptr;
                          }),
            1);
}

// Reopening must not reuse a device that still holds the ring's buffers.
TEST_F(EngineTest, ReopeningWaitsUntilNoDeviceHoldsTheBuffers) {
  open(voxFile(30000));
  play();
  pump();
  ASSERT_EQ(fakes.waveOut.queued(), 5u);
  const platform::WaveOutHandle first = player.gWaveOut;
  // Stopped, but its buffers not yet handed back: the device still holds them.
  player.gPlaying = kFalse;
  player.PreparePlayback();
  EXPECT_FALSE(fakes.waveOut.isOpen(first));
  EXPECT_EQ(fakes.waveOut.queued(first), 0u);
  // A handle of 0 means no device is open.
  EXPECT_EQ(player.gWaveOut, 0u);

  // A play stopped by the open itself: the new ring starts cleanly.
  play();
  pump();
  open(voxFile(3000, "next.vox"));
  EXPECT_EQ(player.gWaveOut, 0u);
  EXPECT_EQ(player.gDataLength, 12000);
  play();
  pump();
  EXPECT_EQ(fakes.waveOut.queued(), 5u);
}

}  // namespace
}  // namespace tessaly
