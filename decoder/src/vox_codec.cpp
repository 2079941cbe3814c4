#include "vox_codec.h"

namespace brindle {
namespace {

// Plain decoding, two scaled samples per byte: the converter in mode 0, and the reader with
// neither silence cut nor slow-down. The loop keeps predictor and step index in registers.
size_t DecodePairs(VoxDecoderState& state, const uint8_t* in, size_t n, int16_t limit,
                   int multiplier, int16_t* out) {
  int predictor = state.predictor;
  size_t row = static_cast<size_t>(state.stepIndex) * 256;
  for (size_t i = 0; i < n; ++i) {
    const uint32_t entry = detail::kByteTable[row + in[i]];
    const int p1 = detail::ClampRare(predictor + detail::FirstDiff(entry), limit);
    predictor = detail::ClampRare(p1 + detail::SecondDiff(entry), limit);
    row = static_cast<size_t>(detail::NextIndex(entry)) * 256;
    out[2 * i] = ScaleSample(p1, multiplier);
    out[2 * i + 1] = ScaleSample(predictor, multiplier);
  }
  state.predictor = static_cast<int16_t>(predictor);
  state.stepIndex = static_cast<int16_t>(row / 256);
  return 2 * n;
}

}  // namespace

size_t DecodeVoxConverterBlock(VoxDecoderState& state, const uint8_t* in, size_t n,
                               int16_t limit, int slower, int16_t* out) {
  if (slower == 0) return DecodePairs(state, in, n, limit, 16, out);
  size_t written = 0;
  for (size_t i = 0; i < n; ++i) written += ExpandVoxByte(state, in[i], limit, slower, out + written);
  return written;
}

void DecodeVoxReaderBlock(VoxDecoderState& state, const uint8_t* in, size_t n, ReaderCall& call) {
  if (call.slower == 0 && call.minhigh == 0 && call.minlow == 0 && call.count == 0) {
    call.count = static_cast<int>(DecodePairs(state, in, n, call.limit, call.volume, call.out));
    return;
  }
  for (size_t i = 0; i < n; ++i) ExpandVoxByte(state, in[i], call);
}

}  // namespace brindle
