// The 4-bit ADPCM codec of VOX files: one nibble at a time (the definition), and a byte at a
// time through a table precomputed per step index and byte (what the loops use).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace brindle {

inline constexpr std::array<int16_t, 49> VoxStepTable = {
    16,  17,  19,  21,  23,  25,  28,  31,  34,  37,  41,  45,   50,   55,   60,   66,   73,
    80,  88,  97,  107, 118, 130, 143, 157, 173, 190, 209, 230,  253,  279,  307,  337,  371,
    408, 449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552};

inline constexpr std::array<int8_t, 8> VoxIndexAdjust = {-1, -1, -1, -1, 2, 4, 6, 8};

struct VoxDecoderState {
  int16_t predictor = -2;
  int16_t stepIndex = 0;
};

inline void ResetVoxDecoder(VoxDecoderState& state) { state = VoxDecoderState{}; }

// L = 512 x maxbitlevel - 1. A level outside 1..16 (possible from a saved state, which skips
// the property's change rule) is taken at the nearest end, so the predictor always fits.
constexpr int16_t PredictorLimit(int maxbitlevel) {
  const int level = maxbitlevel < 1 ? 1 : (maxbitlevel > 16 ? 16 : maxbitlevel);
  return static_cast<int16_t>(512 * level - 1);
}

// Slow-down mode as the loops use it: 0..3, anything else taken at the nearest end.
constexpr int SlowerMode(int slower) { return slower < 0 ? 0 : (slower > 3 ? 3 : slower); }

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

// Per (byte, step index) tables: the two nibble differences, and the step index the next byte
// starts from. Indexed byte first, so the address of a byte's column is known before the step
// index arrives: the step index chain is then a single load per byte, which is what bounds
// decoding speed. The differences are loaded beside it.
namespace detail {
struct ByteDiffs {
  int16_t first;
  int16_t second;
};
struct ByteTables {
  std::array<std::array<ByteDiffs, 49>, 256> diffs{};
  std::array<std::array<uint16_t, 49>, 256> nextIndex{};
};
constexpr ByteTables BuildByteTables() {
  ByteTables tables;
  for (int byte = 0; byte < 256; ++byte) {
    for (int index = 0; index < 49; ++index) {
      const int high = byte >> 4;
      const int low = byte & 15;
      const int middle = NextStepIndex(index, high);
      tables.diffs[byte][index] = {static_cast<int16_t>(VoxNibbleDiff(index, high)),
                                   static_cast<int16_t>(VoxNibbleDiff(middle, low))};
      tables.nextIndex[byte][index] = static_cast<uint16_t>(NextStepIndex(middle, low));
    }
  }
  return tables;
}
inline constexpr ByteTables kByteTables = BuildByteTables();

// Clamping is rare in real recordings, so it is a predicted branch, not on the dependency chain.
inline int ClampRare(int value, int limit) {
  if (static_cast<unsigned>(value + limit) > static_cast<unsigned>(2 * limit)) [[unlikely]]
    return value > limit ? limit : -limit;
  return value;
}
}  // namespace detail

// The two predictors of one byte, high nibble first. Same result as two DecodeVoxNibble calls.
struct VoxBytePredictors {
  int p1;
  int p2;
};

inline VoxBytePredictors DecodeVoxByte(VoxDecoderState& state, uint8_t byte, int16_t limit) {
  const auto index = static_cast<size_t>(state.stepIndex);
  const detail::ByteDiffs diffs = detail::kByteTables.diffs[byte][index];
  const int p1 = detail::ClampRare(state.predictor + diffs.first, limit);
  const int p2 = detail::ClampRare(p1 + diffs.second, limit);
  state.predictor = static_cast<int16_t>(p2);
  state.stepIndex = static_cast<int16_t>(detail::kByteTables.nextIndex[byte][index]);
  return {p1, p2};
}

// Every stored sample is held to the 16-bit range: a loud passage flattens at full scale rather
// than wrapping to a full-scale value of the other sign, which would be heard as a click.
inline int16_t SaturateSample(int value) {
  return static_cast<int16_t>(std::min(std::max(value, -32768), 32767));
}

inline int16_t ScaleSample(int predictor, int multiplier) {
  return SaturateSample(predictor * multiplier);
}

// Slow-down sample: (multiplier x p2 + stored) / 2 - less, formed in 32 bits from the full
// product and a stored sample, the division truncating toward zero.
inline int16_t MeanSample(int p2, int multiplier, int16_t stored, int less = 0) {
  return SaturateSample((p2 * multiplier + stored) / 2 - less);
}

// Per-byte production of the converter: 2 samples in mode 0, 3 in modes 1 and 2, 4 in mode 3.
// Returns the number of samples written to out.
inline int ExpandVoxByte(VoxDecoderState& state, uint8_t byte, int16_t limit, int slower,
                         int16_t* out) {
  const auto [p1, p2] = DecodeVoxByte(state, byte, limit);
  const int16_t s1 = ScaleSample(p1, 16);
  const int16_t s2 = ScaleSample(p2, 16);
  int written = 0;
  out[written++] = s1;
  if (slower == 2 || slower == 3) out[written++] = MeanSample(p2, 16, s1);
  out[written++] = s2;
  if (slower == 1 || slower == 3) out[written++] = MeanSample(p2, 16, s2);
  return written;
}

// The running values of one read call of the stream reader.
struct ReaderCall {
  int16_t limit;
  int16_t volume;
  int16_t minhigh;
  int16_t minlow;
  int slower;
  int cap;             // twice the bytes read in the call
  int16_t* out;        // out[-2] and out[-1] must be writable: a silent first byte lands there
  int count = 0;       // samples produced less those cut as silence; may dip to -2
  int inserted = 0;    // slow-down samples among them
};

inline bool IsSilent(int p1, int16_t minhigh, int16_t minlow) {
  return p1 < 0 ? (minlow != 0 && p1 > minlow) : (minhigh != 0 && p1 < minhigh);
}

// Per-byte production of the stream reader: silence cut, volume, and at most one slow-down
// sample per byte while the count is within the cap.
inline void ExpandVoxByte(VoxDecoderState& state, uint8_t byte, ReaderCall& call) {
  const auto [p1, p2] = DecodeVoxByte(state, byte, call.limit);
  // A silent byte takes back the two samples before it; before the first byte of a call that
  // reaches the guard slots, so its own samples are what is dropped.
  if (IsSilent(p1, call.minhigh, call.minlow)) call.count -= 2;
  const int16_t s1 = ScaleSample(p1, call.volume);
  call.out[call.count++] = s1;
  if ((call.slower == 2 || call.slower == 3) && call.count <= call.cap) {
    call.out[call.count++] = MeanSample(p2, call.volume, s1, call.slower == 3 ? 2 : 0);
    ++call.inserted;
  }
  const int16_t s2 = ScaleSample(p2, call.volume);
  call.out[call.count++] = s2;
  if (call.slower == 1 && call.count <= call.cap) {
    call.out[call.count++] = MeanSample(p2, call.volume, s2);
    ++call.inserted;
  }
}

// Block loops over many bytes; the same results as ExpandVoxByte byte by byte.
size_t DecodeVoxConverterBlock(VoxDecoderState& state, const uint8_t* in, size_t n,
                               int16_t limit, int slower, int16_t* out);
void DecodeVoxReaderBlock(VoxDecoderState& state, const uint8_t* in, size_t n, ReaderCall& call);

}  // namespace brindle
