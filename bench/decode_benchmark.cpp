// Decoding throughput in MB/s of VOX input (the "input" counter, 10^6 bytes a second), for the
// converter's rule and the reader's rule, on two inputs: the bundled voice message repeated
// (speech, which rarely drives the predictor to its limit) and random bytes (which do so all
// the time). Decoding speed should not depend on which.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "vox_codec.h"

namespace {

// 1 MiB, the size of both inputs; the reader rule decodes only whole 6144-byte calls of it, 170
// calls or 1044480 bytes, leaving the last 4096 undecoded.
constexpr size_t kInputBytes = 1 << 20;

enum class Input { Speech, Random };

// Reads the whole sample file, then appends copies of it until the result reaches kInputBytes; an
// unreadable or empty file yields an empty vector, which both rules turn into a skipped benchmark.
std::vector<uint8_t> RepeatedSample() {
  std::ifstream file(TB_SAMPLE_VOX, std::ios::binary);
  const std::vector<uint8_t> sample((std::istreambuf_iterator<char>(file)), {});
  std::vector<uint8_t> out;
  // Without this check an empty sample would never grow the output and the loop would not end.
  if (sample.empty()) return out;
  while (out.size() < kInputBytes) out.insert(out.end(), sample.begin(), sample.end());
  // Trims the last copy: a 300000-byte sample appended four times gives 1200000 bytes, cut to
  // 1048576.
  out.resize(kInputBytes);
  return out;
}

std::vector<uint8_t> RandomBytes() {
  // A fixed seed, so every run decodes the same bytes; the cast keeps the low 8 bits of each
  // 32-bit draw.
  std::mt19937 random(1);
  std::vector<uint8_t> out(kInputBytes);
  for (auto& byte : out) byte = static_cast<uint8_t>(random());
  return out;
}

// Both statics are built on the first call, whichever input it asks for, so reading the file and
// drawing the bytes stay outside every timed loop.
const std::vector<uint8_t>& Bytes(Input input) {
  static const std::vector<uint8_t> speech = RepeatedSample();
  static const std::vector<uint8_t> random = RandomBytes();
  return input == Input::Speech ? speech : random;
}

// The value is the bytes one iteration decodes; the counter multiplies it by the iteration count
// and divides by the elapsed time.
void ReportInputRate(benchmark::State& state, size_t bytesPerIteration) {
  state.counters["input"] = benchmark::Counter(static_cast<double>(bytesPerIteration),
                                               benchmark::Counter::kIsIterationInvariantRate,
                                               benchmark::Counter::OneK::kIs1000);
}

void ConverterRule(benchmark::State& state, Input input) {
  const auto& vox = Bytes(input);
  if (vox.empty()) {
    state.SkipWithError("cannot read " TB_SAMPLE_VOX);
    return;
  }
  // DenseRange(0, 3) runs this once for each slower value 0, 1, 2 and 3.
  const int slower = static_cast<int>(state.range(0));
  // Four samples per input byte; the same buffer serves every slower value.
  std::vector<int16_t> out(vox.size() * 4);
  for (auto _ : state) {
    // A fresh state each iteration, so every iteration starts the predictor from the same place.
    brindle::VoxDecoderState decoder;
    benchmark::DoNotOptimize(brindle::DecodeVoxConverterBlock(decoder, vox.data(), vox.size(), 2047,
                                                              slower, out.data()));
    // Makes the samples written to out count as used, so the decode cannot be dropped.
    benchmark::ClobberMemory();
  }
  ReportInputRate(state, vox.size());
}
BENCHMARK_CAPTURE(ConverterRule, speech, Input::Speech)->DenseRange(0, 3)->ArgName("slower");
BENCHMARK_CAPTURE(ConverterRule, random, Input::Random)->DenseRange(0, 3)->ArgName("slower");

// As the reader does it: calls of 6144 source bytes (the player's 24576-byte buffers).
void ReaderRule(benchmark::State& state, Input input) {
  const auto& vox = Bytes(input);
  if (vox.empty()) {
    state.SkipWithError("cannot read " TB_SAMPLE_VOX);
    return;
  }
  const int slower = static_cast<int>(state.range(0));
  // A nonzero second argument sets the silence bounds to 20 and -20; zero sets both to 0.
  const bool silenceCut = state.range(1) != 0;
  constexpr size_t kCall = 6144;
  // The output starts two samples into the area and is capped at 2 * 6144 = 12288 samples, so the
  // area ends 6144 samples past the cap.
  std::vector<int16_t> area(2 + 3 * kCall);
  for (auto _ : state) {
    brindle::VoxDecoderState decoder;
    // The decoder state carries over from one call to the next within an iteration, as it does
    // across the reader's buffers.
    for (size_t at = 0; at + kCall <= vox.size(); at += kCall) {
      brindle::ReaderCall call{.limit = 2047,
                               .volume = 16,
                               .minhigh = static_cast<int16_t>(silenceCut ? 20 : 0),
                               .minlow = static_cast<int16_t>(silenceCut ? -20 : 0),
                               .slower = slower,
                               .cap = 2 * static_cast<int>(kCall),
                               .out = area.data() + 2};
      brindle::DecodeVoxReaderBlock(decoder, vox.data() + at, kCall, call);
      benchmark::DoNotOptimize(call.count);
    }
    benchmark::ClobberMemory();
  }
  // Reports only the bytes actually decoded: 1048576 / 6144 * 6144 = 1044480.
  ReportInputRate(state, vox.size() / kCall * kCall);
}
// Five chosen (slower, cut) pairs rather than the full grid of eight.
void ReaderCases(benchmark::internal::Benchmark* cases) {
  cases->ArgNames({"slower", "cut"});
  for (const auto& args : {std::vector<int64_t>{0, 0}, {0, 1}, {1, 0}, {2, 0}, {3, 1}})
    cases->Args(args);
}
BENCHMARK_CAPTURE(ReaderRule, speech, Input::Speech)->Apply(ReaderCases);
BENCHMARK_CAPTURE(ReaderRule, random, Input::Random)->Apply(ReaderCases);

}  // namespace

// Defines main, which parses the benchmark flags and runs every benchmark registered above.
BENCHMARK_MAIN();
