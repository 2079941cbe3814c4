// Decoding throughput in MB/s of VOX input, for the converter's rule and the reader's rule,
// on a voice-like recording made by the project's own encoder.
#include <benchmark/benchmark.h>

#include <vector>

#include "vox_codec.h"
#include "vox_encoder.h"

namespace {

const std::vector<uint8_t>& Recording() {
  static const std::vector<uint8_t> vox =
      brindle_tools::EncodeVox(brindle_tools::SynthesizeSpeechLike(120.0, 8000));
  return vox;
}

void ConverterRule(benchmark::State& state) {
  const auto& vox = Recording();
  const int slower = static_cast<int>(state.range(0));
  std::vector<int16_t> out(vox.size() * 4);
  for (auto _ : state) {
    brindle::VoxDecoderState decoder;
    benchmark::DoNotOptimize(brindle::DecodeVoxConverterBlock(decoder, vox.data(), vox.size(),
                                                              2047, slower, out.data()));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * vox.size()));
}
BENCHMARK(ConverterRule)->Arg(0)->Arg(3)->ArgName("slower");

// As the reader does it: calls of 6144 source bytes (the player's 24576-byte buffers).
void ReaderRule(benchmark::State& state) {
  const auto& vox = Recording();
  const int slower = static_cast<int>(state.range(0));
  const bool silenceCut = state.range(1) != 0;
  constexpr size_t kCall = 6144;
  std::vector<int16_t> area(2 + 3 * kCall);
  for (auto _ : state) {
    brindle::VoxDecoderState decoder;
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
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (vox.size() / kCall * kCall)));
}
BENCHMARK(ReaderRule)->Args({0, 0})->Args({0, 1})->Args({2, 0})->ArgNames({"slower", "cut"});

}  // namespace

BENCHMARK_MAIN();
