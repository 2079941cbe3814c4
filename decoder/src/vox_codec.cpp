#include "vox_codec.h"

namespace brindle {
namespace {

// Plain decoding, two scaled samples per byte: the converter in mode 0, and the reader with
// neither silence cut nor slow-down. The loop keeps predictor and step index in registers.
template <typename Scale>
size_t DecodePairs(VoxDecoderState& state, const uint8_t* in, size_t n, int16_t limit,
                   Scale scale, int16_t* out) {
  const auto& tables = detail::kByteTables;
  int predictor = state.predictor;
  size_t index = static_cast<size_t>(state.stepIndex);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t byte = in[i];
    const detail::ByteDiffs diffs = tables.diffs[byte][index];
    index = tables.nextIndex[byte][index];
    const int p1 = detail::ClampRare(predictor + diffs.first, limit);
    predictor = detail::ClampRare(p1 + diffs.second, limit);
    out[2 * i] = scale(p1);
    out[2 * i + 1] = scale(predictor);
  }
  state.predictor = static_cast<int16_t>(predictor);
  state.stepIndex = static_cast<int16_t>(index);
  return 2 * n;
}

}  // namespace

size_t DecodeVoxConverterBlock(VoxDecoderState& state, const uint8_t* in, size_t n,
                               int16_t limit, int slower, int16_t* out) {
  if (slower == 0) {
    return DecodePairs(state, in, n, limit, [](int p) { return ScaleSample(p, 16); }, out);
  }
  size_t written = 0;
  for (size_t i = 0; i < n; ++i) written += ExpandVoxByte(state, in[i], limit, slower, out + written);
  return written;
}

void DecodeVoxReaderBlock(VoxDecoderState& state, const uint8_t* in, size_t n, ReaderCall& call) {
  if (call.slower == 0 && call.minhigh == 0 && call.minlow == 0 && call.count == 0) {
    const int volume = call.volume;
    call.count = static_cast<int>(DecodePairs(
        state, in, n, call.limit, [volume](int p) { return ScaleSample(p, volume); }, call.out));
    return;
  }
  for (size_t i = 0; i < n; ++i) ExpandVoxByte(state, in[i], call);
}

}  // namespace brindle
