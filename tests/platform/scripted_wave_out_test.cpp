/*
 * Exercises ScriptedWaveOut through its base-class calls. The tests cover scripted open refusals
 * and their recorded calls, prepare failures after a set number of successes, buffers that come
 * back only when the test returns them, and positions built from the set value plus returned
 * bytes.
 */
#include "scripted_wave_out.h"

#include <gtest/gtest.h>

#include "wave_test_support.h"

namespace tessaly::platform {
namespace {

using Kind = ScriptedWaveOut::Kind;

class ScriptedWaveOutTest : public testing::Test {
 protected:
  // Opens a mono 16-bit device at the given rate, with done messages going to the fixture's sink
  // window.
  MmResult openAt(std::uint32_t rate, WaveOutHandle* opened) {
    const WaveFormatEx format = monoPcm16(rate);
    return device.open(opened, &format, sink.window());
  }

  ScriptedWaveOut device;
  DoneWindow sink;
  WaveOutHandle handle = 0;
};

TEST_F(ScriptedWaveOutTest, RefusesTheScriptedRatesAndOpensTheRest) {
  device.refuseRate(6100);
  device.refuseRate(6200, MMSYSERR_NOTSUPPORTED);

  // Only the last rate opens, so handle ends up as the 6000 device. The first two opens are
  // refused but still recorded.
  for (auto [rate, expected] : {std::pair{6200u, MMSYSERR_NOTSUPPORTED},
                                std::pair{6100u, WAVERR_BADFORMAT}, std::pair{6000u, 0u}}) {
    EXPECT_EQ(openAt(rate, &handle), expected) << rate;
  }
  EXPECT_TRUE(device.isOpen(handle));
  ASSERT_EQ(device.count(Kind::kOpen), 3u);
  // The second recorded open is the refused 6100 one, and its rate was kept.
  EXPECT_EQ(device.calls()[1].rate, 6100u);
  EXPECT_EQ(device.calls()[2].handle, handle);

  device.refuseEveryOpen();
  WaveOutHandle second = 0;
  EXPECT_EQ(openAt(6000, &second), MMSYSERR_ALLOCATED);
  device.acceptOpens();
  // acceptOpens clears the refuse-everything setting, so the same rate now opens.
  EXPECT_EQ(openAt(6000, &second), MMSYSERR_NOERROR);
  EXPECT_EQ(device.latest(), second);
}

TEST_F(ScriptedWaveOutTest, FailsPreparesAfterTheScriptedSuccesses) {
  ASSERT_EQ(openAt(6000, &handle), MMSYSERR_NOERROR);
  device.failPrepare(MMSYSERR_NOMEM, 2);

  // With two successes scripted, the third prepare fails.
  WaveHeader headers[3];
  EXPECT_EQ(device.prepareHeader(handle, &headers[0]), MMSYSERR_NOERROR);
  EXPECT_EQ(device.prepareHeader(handle, &headers[1]), MMSYSERR_NOERROR);
  EXPECT_EQ(device.prepareHeader(handle, &headers[2]), MMSYSERR_NOMEM);
  // The failed prepare never reached the base class, so the header's flags stay at zero.
  EXPECT_EQ(headers[2].dwFlags, 0u);
  // The unknown handle skips the scripted failure, and the base class answers
  // MMSYSERR_INVALHANDLE.
  EXPECT_EQ(device.prepareHeader(handle + 1, &headers[2]), MMSYSERR_INVALHANDLE);
}

TEST_F(ScriptedWaveOutTest, ReturnsBuffersWhenToldAndReportsTheScriptedPosition) {
  ASSERT_EQ(openAt(6000, &handle), MMSYSERR_NOERROR);
  char memory[3][100] = {};
  WaveHeader headers[3];
  for (int i = 0; i < 3; ++i) {
    headers[i].lpData = memory[i];
    headers[i].dwBufferLength = 100 + i;
    ASSERT_EQ(device.prepareHeader(handle, &headers[i]), MMSYSERR_NOERROR);
    ASSERT_EQ(device.write(handle, &headers[i]), MMSYSERR_NOERROR);
  }
  // Pending messages are run so that any done notification would already have arrived.
  letPendingMessagesRun();
  EXPECT_TRUE(sink.done().empty());  // nothing comes back on its own
  EXPECT_EQ(device.queued(), 3u);

  ASSERT_TRUE(device.returnNext());
  letPendingMessagesRun();
  EXPECT_EQ(sink.headers(), std::vector<const WaveHeader*>{&headers[0]});
  std::uint32_t bytes = 0;
  EXPECT_EQ(device.getPositionBytes(handle, &bytes), MMSYSERR_NOERROR);
  // After the first buffer is returned, the position is its 100 bytes.
  EXPECT_EQ(bytes, 100u);

  device.setPosition(5000);
  ASSERT_EQ(device.returnAll(), 2);
  EXPECT_FALSE(device.returnNext());
  letPendingMessagesRun();
  EXPECT_EQ(sink.headers(),
            (std::vector<const WaveHeader*>{&headers[0], &headers[1], &headers[2]}));
  EXPECT_EQ(device.getPositionBytes(handle, &bytes), MMSYSERR_NOERROR);
  // The set 5000 plus the 101 and 102 bytes returned afterwards gives 5203.
  EXPECT_EQ(bytes, 5000u + 101 + 102);

  device.failPosition(MMSYSERR_INVALHANDLE);
  EXPECT_EQ(device.getPositionBytes(handle, &bytes), MMSYSERR_INVALHANDLE);
  // The position failure does not affect close, which reaches the base class.
  EXPECT_EQ(device.close(handle), MMSYSERR_NOERROR);
  EXPECT_FALSE(device.isOpen(handle));
}

}  // namespace
}  // namespace tessaly::platform
