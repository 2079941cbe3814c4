// The 4-bit ADPCM codec of VOX files: one nibble at a time (the definition), and a byte at a
// time through a table precomputed per step index and byte (what the loops use).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace brindle {

inline constexpr std::array<int16_t, 49> VoxStepTable = {
    16,  17,  19,  21,  23,  25,  28,  31,  34,  37,  41,   45,   50,   55,   60,  66,  73,
    80,  88,  97,  107, 118, 130, 143, 157, 173, 190, 209,  230,  253,  279,  307, 337, 371,
    408, 449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552};

inline constexpr std::array<int8_t, 8> VoxIndexAdjust = {-1, -1, -1, -1, 2, 4, 6, 8};

struct VoxDecoderState {
  int16_t predictor = -2;
  int16_t stepIndex = 0;
};

inline void ResetVoxDecoder(VoxDecoderState& state) {
  state = VoxDecoderState{};
}

// L = 512 x maxbitlevel - 1. A level outside 1..16 (possible from a saved state, which skips
// the property's change rule) is taken at the nearest end, so the predictor always fits.
constexpr int16_t PredictorLimit(int maxbitlevel) {
  const int level = maxbitlevel < 1 ? 1 : (maxbitlevel > 16 ? 16 : maxbitlevel);
  return static_cast<int16_t>(512 * level - 1);
}

// Slow-down mode as the loops use it: 0..3, anything else taken at the nearest end.
constexpr int SlowerMode(int slower) {
  return slower < 0 ? 0 : (slower > 3 ? 3 : slower);
}

// The predictor change that `code` makes at `stepIndex`, before clamping.
constexpr int VoxNibbleDiff(int stepIndex, int code) {
  const int step = VoxStepTable[static_cast<size_t>(stepIndex)];
  int diff = step / 8;
  if (code & 4) diff += step;
  if (code & 2) diff += step / 2;
  if (code & 1) diff += step / 4;
  return (code & 8) ? -diff : diff;
}

constexpr int NextStepIndex(int stepIndex, int code) {
  const int next = stepIndex + VoxIndexAdjust[static_cast<size_t>(code & 7)];
  return next < 0 ? 0 : (next > 48 ? 48 : next);
}

constexpr int16_t ClampPredictor(int value, int16_t limit) {
  return static_cast<int16_t>(value > limit ? limit : (value < -limit ? -limit : value));
}

// Decodes one 4-bit code (0..15); returns the new predictor.
constexpr int16_t DecodeVoxNibble(VoxDecoderState& state, int code, int16_t limit) {
  state.predictor = ClampPredictor(state.predictor + VoxNibbleDiff(state.stepIndex, code), limit);
  state.stepIndex = static_cast<int16_t>(NextStepIndex(state.stepIndex, code));
  return state.predictor;
}

// Per (byte, step index) tables: the nibble differences, and the step index the next byte
// starts from. Indexed byte first, so the address of a byte's row is known before the step
// index arrives: the step index chain is then a single load per byte. The differences are
// loaded beside it.
namespace detail {
struct ByteDiffs {
  int16_t first;  // of the high nibble
  int16_t both;   // of both nibbles
};
struct ByteTables {
  std::array<std::array<ByteDiffs, 49>, 256> diffs{};
  std::array<std::array<uint8_t, 49>, 256> nextIndex{};
};
constexpr ByteTables BuildByteTables() {
  ByteTables tables;
  for (int byte = 0; byte < 256; ++byte) {
    for (int index = 0; index < 49; ++index) {
      const int high = byte >> 4;
      const int low = byte & 15;
      const int middle = NextStepIndex(index, high);
      const int first = VoxNibbleDiff(index, high);
      tables.diffs[byte][index] = {static_cast<int16_t>(first),
                                   static_cast<int16_t>(first + VoxNibbleDiff(middle, low))};
      tables.nextIndex[byte][index] = static_cast<uint8_t>(NextStepIndex(middle, low));
    }
  }
  return tables;
}
inline constexpr ByteTables kByteTables = BuildByteTables();

// Without branches, so that the time per byte does not depend on how often the predictor
// reaches its limit (damaged recordings, line noise and music do so all the time): minimum and
// maximum become conditional moves.
inline int Clamp(int value, int low, int high) {
  return std::min(std::max(value, low), high);
}
}  // namespace detail

// The two predictors of one byte, high nibble first. Same result as two DecodeVoxNibble calls.
struct VoxBytePredictors {
  int p1;
  int p2;
};

// One byte as the loops take it: its first predictor before the clamp to +-L (a loop may leave
// that clamp to a later pass over many samples), and its second predictor.
struct VoxByteStep {
  int rawP1;
  int p2;
};

// A limit of at least this leaves room for any second difference (at most 2910) within 2L.
inline constexpr int kWideLimit = 1455;

// The decoder state as the loops hold it, in full-width registers.
struct VoxDecoderRegisters {
  int predictor;
  size_t stepIndex;

  explicit VoxDecoderRegisters(const VoxDecoderState& state)
      : predictor(state.predictor), stepIndex(static_cast<size_t>(state.stepIndex)) {}
  void storeTo(VoxDecoderState& state) const {
    state.predictor = static_cast<int16_t>(predictor);
    state.stepIndex = static_cast<int16_t>(stepIndex);
  }

  // `WideLimit`: limit >= kWideLimit.
  template <bool WideLimit = false>
  VoxByteStep step(uint8_t byte, int limit) {
    using detail::Clamp;
    const detail::ByteDiffs diffs = detail::kByteTables.diffs[byte][stepIndex];
    stepIndex = detail::kByteTables.nextIndex[byte][stepIndex];
    const int first = predictor + diffs.first;
    // Clamping after each nibble is the same as clamping the sum of both differences once, into
    // the limits moved by the second difference (and held within +-L, which matters only where
    // that difference exceeds 2L). The chain from byte to byte is then one addition and one
    // clamp.
    const int second = diffs.both - diffs.first;
    int rise = std::max(second, 0);
    int fall = second - rise;
    if constexpr (!WideLimit) {
      rise = std::min(rise, 2 * limit);
      fall = std::max(fall, -2 * limit);
    }
    predictor = Clamp(predictor + diffs.both, rise - limit, fall + limit);
    return {first, predictor};
  }

  VoxBytePredictors decode(uint8_t byte, int limit) {
    const VoxByteStep byteStep = step(byte, limit);
    return {detail::Clamp(byteStep.rawP1, -limit, limit), byteStep.p2};
  }
};

inline VoxBytePredictors DecodeVoxByte(VoxDecoderState& state, uint8_t byte, int16_t limit) {
  VoxDecoderRegisters decoder(state);
  const VoxBytePredictors predictors = decoder.decode(byte, limit);
  decoder.storeTo(state);
  return predictors;
}

// Every stored sample is held to the 16-bit range: a loud passage flattens at full scale rather
// than wrapping to a full-scale value of the other sign, which would be heard as a click.
inline int16_t ScaleSample(int predictor, int multiplier) {
  return static_cast<int16_t>(detail::Clamp(predictor * multiplier, -32768, 32767));
}

// Slow-down sample: (multiplier x p2 + stored) / 2 - less, formed in 32 bits from the full
// product and a stored sample, the division truncating toward zero, and held to the 16-bit
// range. Holding the sum to the range whose half lands in it, before halving, gives the same
// and keeps the compiler from branching around the division. Taken with the stored second
// sample itself the mean always equals that sample, saturated or not.
inline int16_t MeanSample(int p2, int multiplier, int16_t stored, int less = 0) {
  const int sum =
      detail::Clamp(p2 * multiplier + stored, 2 * (less - 32768) - 1, 2 * (less + 32767) + 1);
  return static_cast<int16_t>(sum / 2 - less);
}

// One read call of the stream reader: its settings, then what it produced.
struct ReaderCall {
  int16_t limit;
  int16_t volume;
  int16_t minhigh;
  int16_t minlow;
  int slower;  // 1, 2 or 3 insert; any other value inserts nothing
  int cap;     // twice the bytes read in the call
  // Room for every sample the call produces, and out[-2] and out[-1] writable: a silent first
  // byte lands there.
  int16_t* out;
  int count = 0;     // samples produced less those cut as silence
  int inserted = 0;  // slow-down samples among them
};

// Block loops over many bytes, with the per-byte production rules of the converter and of the
// reader; the reader's block is one whole read call. The converter writes 2 samples per byte in
// mode 0, 3 in modes 1 and 2, 4 in mode 3, and returns how many it wrote.
size_t DecodeVoxConverterBlock(VoxDecoderState& state, const uint8_t* in, size_t n, int16_t limit,
                               int slower, int16_t* out);
void DecodeVoxReaderBlock(VoxDecoderState& state, const uint8_t* in, size_t n, ReaderCall& call);

}  // namespace brindle
