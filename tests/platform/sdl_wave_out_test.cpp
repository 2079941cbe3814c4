/*
 * Runs SdlWaveOut against real SDL audio drivers, using the dummy driver by default. One test uses
 * the disk driver, whose file output is compared with the samples written. The tests check that
 * buffers come back in write order with the right flags, and that the byte position follows
 * playback and restarts on reset. They also check that queued buffers cannot be let go of, and
 * that closed or unknown handles and unplayable formats are refused. Further tests cover the error
 * text from a missing driver and a close right after a reset while SDL's thread runs.
 */
#include "sdl_wave_out.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <numeric>

#include "temp_folder.h"
#include "wave_test_support.h"

namespace tessaly::platform {
namespace {

constexpr std::uint32_t kRate = 8000;

// Audio for a run of buffers, every sample non-zero: zeros in the driver's output are silence.
struct Buffers {
  explicit Buffers(const std::vector<std::size_t>& sampleCounts) : headers(sampleCounts.size()) {
    // Samples run 1, -2, 3, -4 and so on up to 30000, then wrap to 1, so no sample is zero.
    int next = 1;
    for (std::size_t count : sampleCounts) {
      std::vector<std::int16_t> samples(count);
      for (auto& sample : samples) {
        sample = static_cast<std::int16_t>(next % 2 ? next : -next);
        next = next % 30000 + 1;
      }
      audio.push_back(std::move(samples));
    }
    for (std::size_t i = 0; i < headers.size(); ++i) {
      headers[i].lpData = reinterpret_cast<char*>(audio[i].data());
      // Each 16-bit sample is two bytes.
      headers[i].dwBufferLength = static_cast<std::uint32_t>(audio[i].size() * 2);
    }
  }
  // Done messages are expected in this same header order.
  std::vector<const WaveHeader*> order() const {
    std::vector<const WaveHeader*> order;
    for (const WaveHeader& header : headers) order.push_back(&header);
    return order;
  }
  std::uint32_t totalBytes() const {
    // The sum starts at 0u, so it is kept as a 32-bit unsigned value.
    return std::accumulate(
        headers.begin(), headers.end(), 0u,
        [](std::uint32_t sum, const WaveHeader& h) { return sum + h.dwBufferLength; });
  }
  std::vector<std::int16_t> allSamples() const {
    std::vector<std::int16_t> all;
    for (const auto& samples : audio) all.insert(all.end(), samples.begin(), samples.end());
    return all;
  }

  std::vector<std::vector<std::int16_t>> audio;
  std::vector<WaveHeader> headers;
};

class SdlWaveOutTest : public testing::Test {
 protected:
  void openDevice(std::uint32_t rate = kRate) {
    const WaveFormatEx format = monoPcm16(rate);
    // On failure, the message shows the device's text for MMSYSERR_NODRIVER.
    ASSERT_EQ(device.open(&handle, &format, sink.window()), MMSYSERR_NOERROR)
        << device.errorText(MMSYSERR_NODRIVER).toStdString();
  }
  void queueAll(Buffers& buffers) {
    for (WaveHeader& header : buffers.headers) {
      ASSERT_EQ(device.prepareHeader(handle, &header), MMSYSERR_NOERROR);
      ASSERT_EQ(device.write(handle, &header), MMSYSERR_NOERROR);
    }
  }
  std::uint32_t position() {
    // The all-ones sentinel shows when getPositionBytes left the value unwritten.
    std::uint32_t bytes = 0xFFFFFFFF;
    EXPECT_EQ(device.getPositionBytes(handle, &bytes), MMSYSERR_NOERROR);
    return bytes;
  }

  // Tests run on SDL's dummy driver unless they set the variable again themselves.
  ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
  SdlWaveOut device;
  DoneWindow sink;
  WaveOutHandle handle = 0;
};

std::vector<std::int16_t> soundCardSamples(const std::string& path) {
  const std::vector<std::uint8_t> bytes = testing_support::ReadBytes(path);
  // An odd trailing byte is dropped by the division.
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  // The driver writes silence before the first buffer arrives and after the last one.
  const auto first = std::find_if(samples.begin(), samples.end(), [](auto s) { return s != 0; });
  const auto last = std::find_if(samples.rbegin(), samples.rend(), [](auto s) { return s != 0; });
  // Output that is all silence gives an empty vector. last.base() points one past the last
  // non-zero sample.
  return first == samples.end() ? std::vector<std::int16_t>{}
                                : std::vector<std::int16_t>(first, last.base());
}

TEST_F(SdlWaveOutTest, PlaysEveryBufferOnceInWriteOrderAndCountsItsBytes) {
  testing_support::TempFolder folder;
  const std::string output = folder.file("sound-card.raw");
  ScopedEnv disk("SDL_AUDIODRIVER", "disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", output);
  // Odd sizes, so buffers end in the middle of SDL's callbacks and one callback spans several.
  // The long first buffer keeps the device busy while the rest are written, so no silence can
  // fall between them.
  Buffers buffers({4000, 333, 1201, 7, 500, 2048});
  openDevice();
  queueAll(buffers);

  // Waits until all six done messages have reached the sink.
  ASSERT_TRUE(sink.waitForDone(buffers.headers.size()));
  EXPECT_EQ(sink.headers(), buffers.order());
  // Each done message carries the device's handle in wParam.
  for (const WindowMessage& message : sink.done()) EXPECT_EQ(message.wParam, handle);
  for (const WaveHeader& header : buffers.headers) {
    EXPECT_EQ(header.dwFlags, WHDR_PREPARED | WHDR_DONE);
  }
  EXPECT_EQ(position(), buffers.totalBytes());

  for (WaveHeader& header : buffers.headers) {
    EXPECT_EQ(device.unprepareHeader(handle, &header), MMSYSERR_NOERROR);
  }
  ASSERT_EQ(device.close(handle), MMSYSERR_NOERROR);
  // The samples on disk, trimmed of silence, must be exactly the written audio in order, with
  // nothing repeated or lost.
  EXPECT_EQ(soundCardSamples(output), buffers.allSamples());
}

TEST_F(SdlWaveOutTest, ResetReturnsEveryQueuedBufferInOrderAndRestartsThePosition) {
  // kRate samples at kRate per second is one second per buffer.
  Buffers buffers({kRate, kRate, kRate, kRate});  // a second each
  openDevice();
  queueAll(buffers);
  // Waiting for a non-zero position makes the reset hit a device that is playing.
  ASSERT_TRUE(runEventsUntil([&] { return position() > 0; }));

  ASSERT_EQ(device.reset(handle), MMSYSERR_NOERROR);
  // The position reads 0 right after the reset, and again once the buffers are back.
  EXPECT_EQ(position(), 0u);
  ASSERT_TRUE(sink.waitForDone(buffers.headers.size()));
  EXPECT_EQ(sink.headers(), buffers.order());
  for (const WaveHeader& header : buffers.headers) {
    EXPECT_EQ(header.dwFlags, WHDR_PREPARED | WHDR_DONE);
  }
  EXPECT_EQ(position(), 0u);
  EXPECT_EQ(device.close(handle), MMSYSERR_NOERROR);
}

TEST_F(SdlWaveOutTest, RefusesToLetGoOfQueuedBuffers) {
  // Five seconds of audio keeps the buffer queued through the calls below.
  Buffers buffers({kRate * 5});
  WaveHeader& header = buffers.headers[0];
  openDevice();
  queueAll(buffers);

  EXPECT_EQ(device.close(handle), WAVERR_STILLPLAYING);
  EXPECT_EQ(device.unprepareHeader(handle, &header), WAVERR_STILLPLAYING);
  EXPECT_EQ(device.write(handle, &header), WAVERR_STILLPLAYING);
  // The refused write left the header queued and prepared.
  EXPECT_EQ(header.dwFlags, WHDR_PREPARED | WHDR_INQUEUE);

  ASSERT_EQ(device.reset(handle), MMSYSERR_NOERROR);
  ASSERT_TRUE(sink.waitForDone(1));
  EXPECT_EQ(device.unprepareHeader(handle, &header), MMSYSERR_NOERROR);
  // Unpreparing clears WHDR_PREPARED and leaves WHDR_DONE.
  EXPECT_EQ(header.dwFlags, WHDR_DONE);
  // A write after unpreparing is refused as unprepared, not as still playing.
  EXPECT_EQ(device.write(handle, &header), WAVERR_UNPREPARED);
  EXPECT_EQ(device.close(handle), MMSYSERR_NOERROR);
}

TEST_F(SdlWaveOutTest, EveryCallOnAClosedOrUnknownHandleIsRefused) {
  openDevice();
  const WaveOutHandle closed = handle;
  ASSERT_EQ(device.close(closed), MMSYSERR_NOERROR);
  openDevice();  // a new device never takes the old one's handle
  EXPECT_NE(handle, closed);

  WaveHeader header;
  std::uint32_t bytes = 0;
  const std::vector<std::function<MmResult(WaveOutHandle)>> calls = {
      [&](WaveOutHandle h) { return device.prepareHeader(h, &header); },
      [&](WaveOutHandle h) { return device.unprepareHeader(h, &header); },
      [&](WaveOutHandle h) { return device.write(h, &header); },
      [&](WaveOutHandle h) { return device.reset(h); },
      [&](WaveOutHandle h) { return device.close(h); },
      [&](WaveOutHandle h) { return device.getPositionBytes(h, &bytes); },
  };
  // The bad handles are 0, a closed handle, and one never issued.
  for (WaveOutHandle bad : {WaveOutHandle{0}, closed, handle + 100}) {
    for (std::size_t i = 0; i < calls.size(); ++i) {
      EXPECT_EQ(calls[i](bad), MMSYSERR_INVALHANDLE) << "call " << i << " on handle " << bad;
    }
  }
  // None of the refused calls touched the header.
  EXPECT_EQ(header.dwFlags, 0u);
  EXPECT_EQ(device.close(handle), MMSYSERR_NOERROR);
}

TEST_F(SdlWaveOutTest, OpenRefusesWhatItCannotPlay) {
  struct Case {
    const char* what;
    WaveFormatEx format;
    MmResult expected;
  };
  const WaveFormatEx good = monoPcm16(kRate);
  auto with = [&](const std::function<void(WaveFormatEx&)>& change) {
    WaveFormatEx format = good;
    change(format);
    return format;
  };
  const std::vector<Case> cases = {
      {"stereo", with([](auto& f) { f.nChannels = 2, f.nBlockAlign = 4, f.nAvgBytesPerSec *= 2; }),
       WAVERR_BADFORMAT},
      {"8-bit",
       with([](auto& f) { f.wBitsPerSample = 8, f.nBlockAlign = 1, f.nAvgBytesPerSec /= 2; }),
       WAVERR_BADFORMAT},
      {"not PCM", with([](auto& f) { f.wFormatTag = 3; }), WAVERR_BADFORMAT},
      {"byte rate off", with([](auto& f) { f.nAvgBytesPerSec += 2; }), WAVERR_BADFORMAT},
      {"rate 0", monoPcm16(0), WAVERR_BADFORMAT},
      {"rate too low", monoPcm16(kMinSampleRate - 1), WAVERR_BADFORMAT},
      {"rate too high", monoPcm16(kMaxSampleRate + 1), WAVERR_BADFORMAT},
  };
  for (const Case& c : cases) {
    handle = 0;
    EXPECT_EQ(device.open(&handle, &c.format, sink.window()), c.expected) << c.what;
    // A refused open leaves the handle at 0.
    EXPECT_EQ(handle, 0u) << c.what;
  }
  // A null window, handle pointer or format is refused as an invalid parameter.
  EXPECT_EQ(device.open(&handle, &good, nullptr), MMSYSERR_INVALPARAM);
  EXPECT_EQ(device.open(nullptr, &good, sink.window()), MMSYSERR_INVALPARAM);
  EXPECT_EQ(device.open(&handle, nullptr, sink.window()), MMSYSERR_INVALPARAM);
}

TEST_F(SdlWaveOutTest, OpenWithoutADriverSaysWhatSdlSaid) {
  ScopedEnv missing("SDL_AUDIODRIVER", "no-such-sound-driver");
  const WaveFormatEx format = monoPcm16(kRate);

  ASSERT_EQ(device.open(&handle, &format, sink.window()), MMSYSERR_NODRIVER);
  EXPECT_EQ(handle, 0u);
  const QString text = device.errorText(MMSYSERR_NODRIVER);
  // The text starts with the code's usual text and adds SDL's message, which names the driver
  // asked for.
  EXPECT_TRUE(text.startsWith(mmResultText(MMSYSERR_NODRIVER))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("no-such-sound-driver"))) << text.toStdString();
  // Another code's text carries no stale detail.
  EXPECT_EQ(device.errorText(WAVERR_BADFORMAT), mmResultText(WAVERR_BADFORMAT));
}

TEST_F(SdlWaveOutTest, ClosingRightAfterAResetWhileTheDeviceThreadRunsLosesNothing) {
  for (int round = 0; round < 10; ++round) {
    // Each round uses three quarter-second buffers and its own sink, so done messages from rounds
    // are not mixed.
    Buffers buffers({kRate / 4, kRate / 4, kRate / 4});
    DoneWindow roundSink;
    const WaveFormatEx format = monoPcm16(kRate);
    ASSERT_EQ(device.open(&handle, &format, roundSink.window()), MMSYSERR_NOERROR);
    queueAll(buffers);
    // The wait runs from 0 to 27 ms across the rounds.
    QThread::msleep(round * 3);  // lands the reset at different points of SDL's callbacks
    ASSERT_EQ(device.reset(handle), MMSYSERR_NOERROR);
    ASSERT_EQ(device.close(handle), MMSYSERR_NOERROR);
    // All three buffers must come back, in write order, even though close follows the reset at
    // once.
    ASSERT_TRUE(roundSink.waitForDone(3));
    EXPECT_EQ(roundSink.headers(), buffers.order()) << "round " << round;
  }
}

}  // namespace
}  // namespace tessaly::platform
