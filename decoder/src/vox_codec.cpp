#include "vox_codec.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brindle {
namespace {

// What sets the reader's per-byte production apart from the converter's, and what the limit
// allows. Each combination is a loop of its own, so the loops test nothing per byte but the
// reader's cap.
struct ExpandRule {
  bool meanBetween = false;  // the mean of the pair between its two samples
  int meanLess = 0;          // taken off that mean (the reader's mode 3)
  bool repeatAfter = false;  // the second sample once more
  bool capped = false;       // insert only while the call's count is within its cap
  bool silenceCut = false;
  bool wideLimit = false;  // limit >= kWideLimit
};

constexpr ExpandRule ConverterRule(int slower) {
  return {.meanBetween = slower == 2 || slower == 3, .repeatAfter = slower == 1 || slower == 3};
}

constexpr ExpandRule ReaderRule(int slower, bool silenceCut) {
  return {.meanBetween = slower == 2 || slower == 3,
          .meanLess = slower == 3 ? 2 : 0,
          .repeatAfter = slower == 1,
          .capped = true,
          .silenceCut = silenceCut};
}

constexpr ExpandRule WithWideLimit(ExpandRule rule) {
  rule.wideLimit = true;
  return rule;
}

// Where every sample is one scaled predictor (no mean between), the loop stores the predictors
// and a second pass clamps and scales the whole block, eight samples at a time: that keeps the
// loop short. A mean needs the stored first sample, so those rules scale as they go.
constexpr bool FinishesAfterwards(ExpandRule rule) {
  return !rule.meanBetween;
}

// A byte is silent when minlow < p1 < 0 or 0 <= p1 < minhigh, where a threshold of 0 or of the
// other sign cuts nothing on its side. That is one range, lowest <= p1 < lowest + width,
// tested with one unsigned comparison instead of branches on p1's sign.
struct SilentRange {
  int lowest;
  unsigned width;

  SilentRange(int16_t minhigh, int16_t minlow) {
    lowest = minlow < 0 ? minlow + 1 : 0;
    width = static_cast<unsigned>((minhigh > 0 ? minhigh : 0) - lowest);
  }
  bool contains(int p1) const { return static_cast<unsigned>(p1 - lowest) < width; }
};

// Stored samples from predictors, the first of a byte before its clamp to +-L: that clamp and
// the saturation after scaling are one clamp of the product, to +-|multiplier| x L held to
// the 16-bit range.
struct SampleScale {
  int multiplier;
  int lowest;
  int highest;

  SampleScale(int multiplier, int limit) : multiplier(multiplier) {
    const int reach = (multiplier < 0 ? -multiplier : multiplier) * limit;
    lowest = std::max(-reach, -32768);
    highest = std::min(reach, 32767);
  }
  int16_t operator()(int predictor) const {
    return static_cast<int16_t>(detail::Clamp(predictor * multiplier, lowest, highest));
  }
};

// The running values of one block: those of a read call, or the converter's fixed ones.
struct ExpandCall {
  int limit;
  SampleScale scale;
  SilentRange silent;
  int cap;
  int16_t* out;
  int count;
  int inserted;
};

// The second pass: predictors, the first of a byte not yet clamped, into stored samples.
void FinishSamples(int16_t* samples, int count, int limit, int16_t multiplier) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i high = _mm_set1_epi16(static_cast<int16_t>(limit));
  const __m128i low = _mm_set1_epi16(static_cast<int16_t>(-limit));
  const __m128i factor = _mm_set1_epi16(multiplier);
  for (; i + 8 <= count; i += 8) {
    auto* at = reinterpret_cast<__m128i*>(samples + i);
    const __m128i predictors = _mm_min_epi16(_mm_max_epi16(_mm_loadu_si128(at), low), high);
    // The full 32-bit products, packed back with saturation.
    const __m128i productLow = _mm_mullo_epi16(predictors, factor);
    const __m128i productHigh = _mm_mulhi_epi16(predictors, factor);
    _mm_storeu_si128(at, _mm_packs_epi32(_mm_unpacklo_epi16(productLow, productHigh),
                                         _mm_unpackhi_epi16(productLow, productHigh)));
  }
#endif
  for (; i < count; ++i)
    samples[i] = ScaleSample(detail::Clamp(samples[i], -limit, limit), multiplier);
}

// The per-byte production rule: appends the byte's samples at out[count].
template <ExpandRule Rule>
inline void ExpandVoxByte(VoxDecoderRegisters& decoder, uint8_t byte, ExpandCall& call) {
  const auto [rawP1, p2] = decoder.step<Rule.wideLimit>(byte, call.limit);
  const int p1 = detail::Clamp(rawP1, -call.limit, call.limit);  // for the silence test
  // A silent byte takes back the two samples before it; before the first byte of a call that
  // reaches the guard slots, so its own samples are what is dropped.
  if constexpr (Rule.silenceCut) call.count -= 2 * call.silent.contains(p1);
  constexpr bool kLater = FinishesAfterwards(Rule);
  const int16_t s1 = kLater ? static_cast<int16_t>(rawP1) : call.scale(rawP1);
  const int16_t s2 = kLater ? static_cast<int16_t>(p2) : call.scale(p2);
  call.out[call.count++] = s1;
  // Slow-down samples are written whether or not the cap leaves room for them, and only
  // counted when it does; without room the next sample lands on the same slot. No branch.
  if constexpr (Rule.meanBetween) {
    const bool room = !Rule.capped || call.count <= call.cap;
    call.out[call.count] = MeanSample(p2, call.scale.multiplier, s1, Rule.meanLess);
    call.count += room;
    call.inserted += room;
  }
  call.out[call.count++] = s2;
  if constexpr (Rule.repeatAfter) {
    // The mean of s2 and its own product is s2. Without room, s2 is written over itself.
    const bool room = !Rule.capped || call.count <= call.cap;
    call.out[call.count - 1 + room] = s2;
    call.count += room;
    call.inserted += room;
  }
}

// One block from a count of 0.
template <ExpandRule Rule>
void ExpandBlock(VoxDecoderState& state, const uint8_t* in, size_t n, ExpandCall& call) {
  VoxDecoderRegisters decoder(state);
  ExpandCall local = call;  // in registers: the samples written cannot alias it
  local.count = 0;
  local.inserted = 0;
  for (size_t i = 0; i < n; ++i) ExpandVoxByte<Rule>(decoder, in[i], local);
  if constexpr (FinishesAfterwards(Rule)) {
    FinishSamples(local.out, local.count, local.limit,
                  static_cast<int16_t>(local.scale.multiplier));
  }
  call = local;
  decoder.storeTo(state);
}

template <ExpandRule Rule>
void Expand(VoxDecoderState& state, const uint8_t* in, size_t n, ExpandCall& call) {
  if (call.limit >= kWideLimit) {
    ExpandBlock<WithWideLimit(Rule)>(state, in, n, call);
  } else {
    ExpandBlock<Rule>(state, in, n, call);
  }
}

template <int Slower>
void ExpandReader(VoxDecoderState& state, const uint8_t* in, size_t n, ExpandCall& call) {
  if (call.silent.width != 0) {
    Expand<ReaderRule(Slower, true)>(state, in, n, call);
  } else {
    Expand<ReaderRule(Slower, false)>(state, in, n, call);
  }
}

}  // namespace

size_t DecodeVoxConverterBlock(VoxDecoderState& state, const uint8_t* in, size_t n, int16_t limit,
                               int slower, int16_t* out) {
  ExpandCall call{.limit = limit,
                  .scale = {16, limit},
                  .silent = {0, 0},
                  .cap = 0,
                  .out = out,
                  .count = 0,
                  .inserted = 0};
  switch (slower) {
    case 1:
      Expand<ConverterRule(1)>(state, in, n, call);
      break;
    case 2:
      Expand<ConverterRule(2)>(state, in, n, call);
      break;
    case 3:
      Expand<ConverterRule(3)>(state, in, n, call);
      break;
    default:
      Expand<ConverterRule(0)>(state, in, n, call);
      break;
  }
  return static_cast<size_t>(call.count);
}

void DecodeVoxReaderBlock(VoxDecoderState& state, const uint8_t* in, size_t n, ReaderCall& call) {
  ExpandCall expand{.limit = call.limit,
                    .scale = {call.volume, call.limit},
                    .silent = {call.minhigh, call.minlow},
                    .cap = call.cap,
                    .out = call.out,
                    .count = 0,
                    .inserted = 0};
  switch (call.slower) {
    case 1:
      ExpandReader<1>(state, in, n, expand);
      break;
    case 2:
      ExpandReader<2>(state, in, n, expand);
      break;
    case 3:
      ExpandReader<3>(state, in, n, expand);
      break;
    default:
      ExpandReader<0>(state, in, n, expand);
      break;
  }
  call.count = expand.count;
  call.inserted = expand.inserted;
}

}  // namespace brindle
