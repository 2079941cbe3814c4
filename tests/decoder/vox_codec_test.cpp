/*
 * Checks the nibble step against tabled predictor and step-index cases. It checks the byte step,
 * in both its forms, against two nibble steps over every index and byte, and checks the converter
 * and reader block loops against worked examples. The reader cases cover inserted means, the cap
 * on inserted samples and the exclusive silence thresholds. A last test runs both block loops on
 * random input against the byte-by-byte models of reference_decoder.h. It feeds the converter's
 * end state into the reader, so the reader starts mid-stream.
 */
#include "vox_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "reference_decoder.h"

namespace brindle {
namespace {

using Samples = std::vector<int16_t>;

TEST(VoxNibble, StepsAndClampsAsTabled) {
  struct Case {
    int16_t predictor, stepIndex;
    int code;
    int16_t limit;
    int16_t wantPredictor, wantIndex;
  };
  const Case cases[] = {
      {-2, 0, 0, 2047, 0, 0},        // step 16: +16/8, index stays at 0
      {-2, 0, 8, 2047, -4, 0},       // sign bit: -2
      {0, 48, 7, 2047, 2047, 48},    // +2910 clamps to +L, index clamped at 48
      {0, 48, 15, 2047, -2047, 48},  // -2910 clamps to -L, never -L - 1
      {0, 48, 7, 8191, 2910, 48},    // the widest limit lets the whole step through
      {0, 48, 15, 8191, -2910, 48},
      {100, 10, 5, 2047, 100 + 5 + 41 + 10, 14},  // step 41: 41/8 + 41 + 41/4
      {100, 10, 3, 2047, 100 + 5 + 20 + 10, 9},   // 41/8 + 41/2 + 41/4, index -1
      {2040, 20, 4, 2047, 2047, 22},
      {-511, 30, 12, 511, -511, 32},
  };
  // Checks both the returned predictor and the state left, since the next nibble starts from that
  // state.
  for (const Case& c : cases) {
    VoxDecoderState state{c.predictor, c.stepIndex};
    EXPECT_EQ(DecodeVoxNibble(state, c.code, c.limit), c.wantPredictor)
        << "predictor " << c.predictor << " index " << c.stepIndex << " code " << c.code;
    EXPECT_EQ(state.predictor, c.wantPredictor);
    EXPECT_EQ(state.stepIndex, c.wantIndex);
  }
}

// 200 codes of 7 or 15 reach either limit at every width, and the run then holds there, never past
// -limit.
TEST(VoxNibble, RunsOfExtremeCodesHoldAtTheLimit) {
  for (int16_t limit : {int16_t{511}, int16_t{2047}, int16_t{8191}}) {
    VoxDecoderState up, down;
    for (int i = 0; i < 200; ++i) {
      DecodeVoxNibble(up, 7, limit);
      DecodeVoxNibble(down, 15, limit);
    }
    EXPECT_EQ(up.predictor, limit);
    EXPECT_EQ(down.predictor, -limit);
  }
}

// Both forms of the byte step (any limit, and the one for limits of at least kWideLimit)
// against two nibbles, from predictors at and between the limits.
TEST(VoxByte, TableAgreesWithNibblesForEveryIndexAndByte) {
  // Limits below and at or above kWideLimit, so both byte-step forms are reached.
  for (int16_t limit : {511, 1023, 1535, 2047, 8191}) {
    const bool wide = limit >= kWideLimit;
    // Start predictors near both limits, around zero and halfway, so clamping of either predictor
    // shows.
    for (int predictor : {-2, 0, limit - 3, 3 - limit, limit / 2, -limit / 2}) {
      for (int16_t index = 0; index < 49; ++index) {
        for (int byte = 0; byte < 256; ++byte) {
          const VoxDecoderState from{static_cast<int16_t>(predictor), index};
          VoxDecoderState viaNibbles = from, viaTable = from;
          const int p1 = DecodeVoxNibble(viaNibbles, byte >> 4, limit);
          const int p2 = DecodeVoxNibble(viaNibbles, byte & 15, limit);
          const auto got = DecodeVoxByte(viaTable, static_cast<uint8_t>(byte), limit);
          ASSERT_EQ(got.p1, p1) << index << " " << byte;
          ASSERT_EQ(got.p2, p2) << index << " " << byte;
          ASSERT_EQ(viaTable.stepIndex, viaNibbles.stepIndex);
          // The wide step returns its first predictor unclamped; only after clamping to the limit
          // does it match the nibble result, while its second matches as is.
          if (wide) {
            VoxDecoderRegisters registers(from);
            const VoxByteStep step = registers.step<true>(static_cast<uint8_t>(byte), limit);
            ASSERT_EQ(std::clamp(step.rawP1, -limit, +limit), p1) << index << " " << byte;
            ASSERT_EQ(step.p2, p2) << index << " " << byte;
          }
        }
      }
    }
  }
}

// Four samples per byte is the most any mode writes (mode 3 adds a mean and a repeat); the vector
// is cut to the returned count.
Samples Convert(const std::vector<uint8_t>& bytes, int slower, int16_t limit = 2047) {
  VoxDecoderState state;
  Samples out(bytes.size() * 4);
  out.resize(DecodeVoxConverterBlock(state, bytes.data(), bytes.size(), limit, slower, out.data()));
  return out;
}

TEST(ConverterRule, WorkedExamples) {
  struct Case {
    std::vector<uint8_t> bytes;
    int slower;
    Samples want;
  };
  // Mode 1 repeats each second sample, and mode 2 puts (second product + first sample) / 2
  // between, e.g. (544 + 64) / 2 = 304. Mode 3 does both. Samples are 16 times the predictor: 0x00
  // gives predictors 0 and 2, 0x88 gives -4 and -6.
  const Case cases[] = {
      {{0x17, 0x80, 0x7F}, 0, {64, 544, 480, 528, 1360, -432}},
      {{0x17, 0x80, 0x7F}, 1, {64, 544, 544, 480, 528, 528, 1360, -432, -432}},
      {{0x17, 0x80, 0x7F}, 2, {64, 304, 544, 480, 504, 528, 1360, 464, -432}},
      {{0x17, 0x80, 0x7F}, 3, {64, 304, 544, 544, 480, 504, 528, 528, 1360, 464, -432, -432}},
      {{0x00}, 0, {0, 32}},
      {{0x88}, 0, {-64, -96}},
  };
  for (const Case& c : cases) EXPECT_EQ(Convert(c.bytes, c.slower), c.want) << "mode " << c.slower;

  VoxDecoderState state;
  const uint8_t bytes[] = {0x17, 0x80, 0x7F};
  int16_t out[6];
  DecodeVoxConverterBlock(state, bytes, 3, 2047, 0, out);
  // The state carries to the next block: predictor -27 is the last sample -432 divided by 16.
  EXPECT_EQ(state.predictor, -27);
  EXPECT_EQ(state.stepIndex, 22);
}

// A fresh state each call, so every case starts from reset.
ReaderResult Read(const std::vector<uint8_t>& bytes, const ReaderParams& params) {
  VoxDecoderState state;
  return DecodeWithReaderRule(state, bytes, params);
}

TEST(ReaderRule, WorkedExamples) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    ReaderParams params;
    Samples wantProduced;
    int wantInserted;
  };
  // Mode 3 is mode 2 less 2, so 304 becomes 302. With cap 4 for two bytes, mode 1 repeats after
  // the first byte at count 2 but not after the second at count 5. In the silent case, predictor 0
  // lies below minhigh 3 with nothing yet produced, so its drop of two discards the byte's own
  // samples. The remaining predictors are 4, 6, 36 and 99.
  const Case cases[] = {
      {"volume 16 gives the converter's samples",
       {0x17, 0x80, 0x7F},
       {.volume = 16},
       {64, 544, 480, 528, 1360, -432},
       0},
      {"mode 3 puts the mean less 2 between",
       {0x17, 0x80},
       {.volume = 16, .slower = 3},
       {64, 302, 544, 480, 502, 528},
       2},
      {"mode 2 puts the mean between",
       {0x17, 0x80},
       {.volume = 16, .slower = 2},
       {64, 304, 544, 480, 504, 528},
       2},
      {"mode 1 stops inserting past the cap",
       {0x17, 0x80},
       {.volume = 16, .slower = 1},
       {64, 544, 544, 480, 528},
       1},
      {"a silent first byte delivers nothing of itself",
       {0x00, 0x00, 0x77},
       {.volume = 16, .minhigh = 3, .minlow = -3},
       {64, 96, 576, 1584},
       0},
      {"volume 0 is silence", {0x17, 0x80}, {.volume = 0}, {0, 0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    const ReaderResult got = Read(c.bytes, c.params);
    EXPECT_EQ(got.produced, c.wantProduced) << c.what;
    EXPECT_EQ(got.inserted, c.wantInserted) << c.what;
  }
}

TEST(ReaderRule, SilenceThresholdsAreExclusive) {
  // One byte 0x00 at step index 0 from predictor p - 2: its first predictor is p. A silent
  // byte as the first of a call delivers nothing.
  struct Case {
    int16_t firstPredictor, minhigh, minlow;
    bool silent;
  };
  // A predictor equal to its threshold is not silent, and a zero threshold disables its side. A
  // negative predictor is tested only against minlow, so minhigh 100 does not silence -1.
  const Case cases[] = {
      {0, 100, 0, true},    {99, 100, 0, true},     {100, 100, 0, false}, {-1, 0, -100, true},
      {-99, 0, -100, true}, {-100, 0, -100, false}, {50, 0, 0, false},    {-50, 0, 0, false},
      {0, 0, -100, false},  {-1, 100, 0, false},
  };
  for (const Case& c : cases) {
    VoxDecoderState state{static_cast<int16_t>(c.firstPredictor - 2), 0};
    const ReaderResult got = DecodeWithReaderRule(
        state, {0x00}, {.volume = 1, .minhigh = c.minhigh, .minlow = c.minlow});
    // A silent single byte loses both its samples to the drop of 2, so nothing delivered marks
    // silence.
    EXPECT_EQ(got.delivered == 0, c.silent)
        << c.firstPredictor << " " << c.minhigh << " " << c.minlow;
  }
}

TEST(ReaderRule, ModeOneRepeatsTheSecondSampleWithinTheCap) {
  const std::vector<uint8_t> bytes = {0x17, 0x80, 0x7F, 0x21};
  const std::vector<int> p = ReferencePredictors(bytes, 2047);
  VoxDecoderState state;
  const ReaderResult got = DecodeWithReaderRule(state, bytes, {.volume = 16, .slower = 1});
  // cap 8: bytes yield s1 s2 s2 while the count after s2 is at most 8.
  const Samples want = {Saturate16(16 * p[0]), Saturate16(16 * p[1]), Saturate16(16 * p[1]),
                        Saturate16(16 * p[2]), Saturate16(16 * p[3]), Saturate16(16 * p[3]),
                        Saturate16(16 * p[4]), Saturate16(16 * p[5]), Saturate16(16 * p[5]),
                        Saturate16(16 * p[6]), Saturate16(16 * p[7])};
  EXPECT_EQ(got.produced, want);
  // 11 produced less 3 inserted leaves 8, two per byte.
  EXPECT_EQ(got.delivered, 8);
}

// At volume 4 the largest product, 4 x 8191 = 32764, fits 16 bits, so every sample must be exact,
// not held.
TEST(ReaderRule, SmallVolumeStaysExactWithTheWidestLimit) {
  const std::vector<uint8_t> rising(40, 0x77);
  const std::vector<int> p = ReferencePredictors(rising, 8191);
  VoxDecoderState state;
  const ReaderResult got =
      DecodeWithReaderRule(state, rising, {.volume = 4, .limit = PredictorLimit(16)});
  ASSERT_EQ(got.produced.size(), p.size());
  for (size_t i = 0; i < p.size(); ++i) EXPECT_EQ(got.produced[i], 4 * p[i]);
}

// The block loops against an independent byte-by-byte model of the rules, on random bytes,
// for every mode (and values outside 1..3, which insert nothing), silence thresholds of either
// sign, and extreme volumes and limits.
TEST(BlockDecoding, AgreesWithTheModelOnRandomInput) {
  // A fixed seed makes failures repeat, and the trial number in each message points at the input.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int trial = 0; trial < 200; ++trial) {
    std::vector<uint8_t> bytes(static_cast<size_t>(1 + random() % 3000));
    for (auto& b : bytes) b = static_cast<uint8_t>(byte(random));
    // Limits from every PredictorLimit argument 1 to 16, with modes -1 to 4.
    const int16_t limit = PredictorLimit(1 + trial % 16);
    const int slower = trial % 6 - 1;

    // Start states vary the predictor from -3 to 3 and the index over all 49 values.
    VoxDecoderState fast{static_cast<int16_t>(trial % 7 - 3), static_cast<int16_t>(trial % 49)};
    VoxDecoderState model = fast;
    Samples converted(bytes.size() * 4);
    converted.resize(
        DecodeVoxConverterBlock(fast, bytes.data(), bytes.size(), limit, slower, converted.data()));
    // Only the predictor of the end state is compared here; the reader check below also compares
    // the index.
    EXPECT_EQ(converted, ModelConverter(model, bytes, limit, slower)) << trial;
    EXPECT_EQ(fast.predictor, model.predictor);

    // Two trials in three use thresholds: minhigh from -100 to 500 and minlow from -500 to 100, so
    // either may take the unusual sign.
    const bool cut = trial / 6 % 3 != 0;
    // Every fifth trial uses volume 32767; the rest take trial - 100, from -99 to 99.
    const ReaderParams params{.volume = static_cast<int16_t>(trial % 5 == 0 ? 32767 : trial - 100),
                              .minhigh = static_cast<int16_t>(cut ? trial * 37 % 601 - 100 : 0),
                              .minlow = static_cast<int16_t>(cut ? 100 - trial * 53 % 601 : 0),
                              .slower = slower,
                              .limit = limit};
    // The reader starts where the converter stopped, mid-stream rather than at reset.
    VoxDecoderState fastReader = fast, modelReader = fast;
    const ReaderResult got = DecodeWithReaderRule(fastReader, bytes, params);
    const ReaderResult want = ModelReader(modelReader, bytes, params);
    EXPECT_EQ(got.produced, want.produced) << trial;
    EXPECT_EQ(got.inserted, want.inserted) << trial;
    // The output area may hold only the samples the reader counts.
    EXPECT_FALSE(got.wroteBeyondCount) << trial;
    EXPECT_EQ(fastReader.predictor, modelReader.predictor);
    EXPECT_EQ(fastReader.stepIndex, modelReader.stepIndex);
  }
}

}  // namespace
}  // namespace brindle
