// Samples beyond the 16-bit range are held at full scale. Wrapping them to their low 16 bits
// turns every loud syllable into a full-scale click of the other sign: at the player's volume
// above its middle, and in WAV files converted with a predictor limit above the default.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "reference_decoder.h"
#include "temp_folder.h"
#include "vox_codec.h"
#include "vox_converter.h"
#include "vox_stream.h"

namespace brindle {
namespace {

using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;
using Samples = std::vector<int16_t>;

// Whatever the multiplier, a sample never has the opposite sign of its product: the count of
// samples that do.
int SignFlips(const Samples& samples, const std::vector<int>& predictors, int multiplier) {
  int flips = 0;
  for (size_t i = 0; i < samples.size() && i < predictors.size(); ++i) {
    const int product = predictors[i] * multiplier;
    flips += (product > 0 && samples[i] < 0) || (product < 0 && samples[i] > 0);
  }
  return flips;
}

// A file with a run of code 7, which drives the predictor up to +L, then a run of code 15,
// which drives it down to -L; byte 39 ends the first run.
class LoudRuns : public ::testing::Test {
 protected:
  LoudRuns() : bytes(80, 0x77), path(folder.file("loud.vox")) {
    std::fill(bytes.begin() + 40, bytes.end(), 0xFF);
    WriteBytes(path, bytes);
  }
  std::vector<int> predictors(int16_t limit) const {
    const std::vector<int> p = ReferencePredictors(bytes, limit);
    EXPECT_EQ(p[79], limit);
    EXPECT_EQ(p.back(), -limit);
    return p;
  }

  TempFolder folder;
  std::vector<uint8_t> bytes;
  std::string path;
};

TEST_F(LoudRuns, ReaderHoldsThemAtFullScale) {
  const std::vector<int> p = predictors(PredictorLimit(4));

  struct Case {
    int16_t volume;
    int16_t top, bottom;  // the samples of +L and -L
  };
  const Case cases[] = {
      {16, 32752, -32752},  // the default volume: exact, as before
      {32, 32767, -32768},  // the volume slider above its middle
      {-32, -32768, 32767}, {32767, 32767, -32768}, {-32768, -32768, 32767},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    BrindleProperties properties;
    VoxStream stream(properties);
    ASSERT_EQ(stream.zq_OpenVox(path), 0);
    Samples got(p.size());
    ASSERT_EQ(stream.zq_ReadVox(reinterpret_cast<intptr_t>(got.data()),
                                static_cast<int32_t>(2 * got.size()), c.volume),
              static_cast<int16_t>(bytes.size()));
    EXPECT_EQ(got[79], c.top);
    EXPECT_EQ(got.back(), c.bottom);
    EXPECT_EQ(SignFlips(got, p, c.volume), 0);
    Samples want;
    for (int predictor : p) want.push_back(Saturate16(c.volume * predictor));
    EXPECT_EQ(got, want);
  }
}

TEST_F(LoudRuns, ConverterWithTheWidestLimitHoldsThemAtFullScale) {
  const std::vector<int> p = predictors(PredictorLimit(16));

  for (int16_t slower = 0; slower <= 3; ++slower) {
    SCOPED_TRACE(slower);
    const BrindleProperties properties{.maxbitlevel = 16, .slower = slower};
    ASSERT_EQ(
        ConvertVoxToWav(properties, path, folder.file("loud.wav"), ExistingOutput::Replace).status,
        ConvertStatus::Done);
    const std::vector<uint8_t> wav = ReadBytes(folder.file("loud.wav"));
    ASSERT_GE(wav.size(), 44u);
    Samples got((wav.size() - 44) / 2);
    std::memcpy(got.data(), wav.data() + 44, 2 * got.size());

    VoxDecoderState model;
    EXPECT_EQ(got, ModelConverter(model, bytes, PredictorLimit(16), slower));
    const size_t perByte = got.size() / bytes.size();
    EXPECT_EQ(got[40 * perByte - 1], 32767);
    EXPECT_EQ(got.back(), -32768);
    if (slower == 0) {
      EXPECT_EQ(SignFlips(got, p, 16), 0);
    }
  }
}

// The inserted samples: each mean is formed in 32 bits from the full product of the second
// predictor and the stored (already held) first or second sample, and then held itself; the
// reader's mode 3 takes its 2 off before holding.
TEST(SampleSaturation, ReaderHoldsInsertedMeans) {
  struct Case {
    const char* what;
    VoxDecoderState from;
    uint8_t byte;
    int16_t limit, volume;
    int slower;
    Samples want;
  };
  const Case cases[] = {
      {"a held s1 in the mean", {2000, 48}, 0x7F, 2047, 32, 2, {32767, 2575, -27616}},
      {"the same less 2", {2000, 48}, 0x7F, 2047, 32, 3, {32767, 2573, -27616}},
      {"the repeat of an exact s2", {2000, 48}, 0x7F, 2047, 32, 1, {32767, -27616, -27616}},
      {"a product beyond the range meets a held s1",
       {1500, 48},
       0xF7,
       8191,
       32,
       2,
       {-32768, 7616, 32767}},
      {"the same less 2", {1500, 48}, 0xF7, 8191, 32, 3, {-32768, 7614, 32767}},
      {"a mean beyond the range", {0, 48}, 0x77, 8191, 32, 2, {32767, 32767, 32767}},
      {"a repeat beyond the range", {0, 48}, 0xFF, 8191, 32, 1, {-32768, -32768, -32768}},
      {"2 off the floor stays at the floor",
       {-2052, 0},
       0x00,
       8191,
       16,
       3,
       {-32768, -32768, -32768}},
      {"2 off the ceiling", {-2052, 0}, 0x00, 8191, -16, 3, {32767, 32765, 32767}},
  };
  for (const Case& c : cases) {
    VoxDecoderState state = c.from;
    const ReaderResult got = DecodeWithReaderRule(
        state, {c.byte}, {.volume = c.volume, .slower = c.slower, .limit = c.limit});
    EXPECT_EQ(got.produced, c.want) << c.what;
  }
}

TEST(SampleSaturation, ConverterHoldsInsertedMeans) {
  struct Case {
    const char* what;
    VoxDecoderState from;
    uint8_t byte;
    int slower;
    Samples want;
  };
  const Case cases[] = {
      {"a held s1 in the mean", {1500, 40}, 0x7F, 2, {32767, 15959, -848}},
      {"a held s1 in the mean, then s2 twice", {1500, 40}, 0x7F, 3, {32767, 15959, -848, -848}},
      {"a held s2 after an exact mean", {3000, 48}, 0xF7, 2, {1440, 24720, 32767}},
      {"a repeat beyond the range", {0, 48}, 0x77, 1, {32767, 32767, 32767}},
      {"mean and repeat beyond the range", {0, 48}, 0xFF, 3, {-32768, -32768, -32768, -32768}},
      {"a mean at the floor", {-2052, 0}, 0x00, 2, {-32768, -32768, -32768}},
  };
  for (const Case& c : cases) {
    VoxDecoderState state = c.from;
    Samples got(4);
    got.resize(
        DecodeVoxConverterBlock(state, &c.byte, 1, PredictorLimit(16), c.slower, got.data()));
    EXPECT_EQ(got, c.want) << c.what;
  }
}

}  // namespace
}  // namespace brindle
