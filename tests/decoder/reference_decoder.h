// Test-side models of the decoding rules, written straight from their definitions, one nibble
// at a time, to check the table-driven loops against.
#pragma once

#include <cstdint>
#include <vector>

#include "vox_codec.h"

namespace brindle {

struct ReaderParams {
  int16_t volume = 16;
  int16_t minhigh = 0;
  int16_t minlow = 0;
  int slower = 0;
  int16_t limit = 2047;
};

struct ReaderResult {
  std::vector<int16_t> produced;  // what one read call leaves in its output area
  int inserted = 0;
  int delivered = 0;  // produced less inserted: what reaches the caller
  // The reader's output area is sized to the samples a call can produce: nothing may be
  // written past those it counts.
  bool wroteBeyondCount = false;
};

// The reader rule over all `bytes` as one read call (cap = 2 x bytes), through the block loop.
inline ReaderResult DecodeWithReaderRule(VoxDecoderState& state, const std::vector<uint8_t>& bytes,
                                         const ReaderParams& p) {
  const int n = static_cast<int>(bytes.size());
  constexpr int16_t kUntouched = 0x5A5A;
  std::vector<int16_t> area(2 + 4 * bytes.size() + 4, kUntouched);
  ReaderCall call{.limit = p.limit,
                  .volume = p.volume,
                  .minhigh = p.minhigh,
                  .minlow = p.minlow,
                  .slower = p.slower,
                  .cap = 2 * n,
                  .out = area.data() + 2};
  DecodeVoxReaderBlock(state, bytes.data(), bytes.size(), call);
  bool wroteBeyond = false;
  for (const int16_t* at = call.out + call.count; at < area.data() + area.size(); ++at)
    wroteBeyond = wroteBeyond || *at != kUntouched;
  return {std::vector<int16_t>(call.out, call.out + call.count), call.inserted,
          call.count - call.inserted, wroteBeyond};
}

inline std::vector<int> ReferencePredictors(const std::vector<uint8_t>& bytes, int16_t limit) {
  VoxDecoderState state;
  std::vector<int> out;
  for (uint8_t b : bytes) {
    out.push_back(DecodeVoxNibble(state, b >> 4, limit));
    out.push_back(DecodeVoxNibble(state, b & 15, limit));
  }
  return out;
}

// A stored sample: the value held to the 16-bit range.
inline int16_t Saturate16(int value) {
  if (value > 32767) return 32767;
  if (value < -32768) return -32768;
  return static_cast<int16_t>(value);
}

// Each inserted mean is formed in 32 bits from the full product and the stored sample, and is
// held to the 16-bit range like every other sample.
inline std::vector<int16_t> ModelConverter(VoxDecoderState& state,
                                           const std::vector<uint8_t>& bytes, int16_t limit,
                                           int slower) {
  std::vector<int16_t> out;
  for (uint8_t b : bytes) {
    const int16_t s1 = Saturate16(16 * DecodeVoxNibble(state, b >> 4, limit));
    const int p2 = DecodeVoxNibble(state, b & 15, limit);
    const int16_t s2 = Saturate16(16 * p2);
    out.push_back(s1);
    if (slower == 2 || slower == 3) out.push_back(Saturate16((16 * p2 + s1) / 2));
    out.push_back(s2);
    if (slower == 1 || slower == 3) out.push_back(Saturate16((16 * p2 + s2) / 2));
  }
  return out;
}

// The silence cut as stated: drop the last two samples; if fewer are there, drop those and
// discard the next ones produced until two in all have gone. The count drops by 2 regardless.
inline ReaderResult ModelReader(VoxDecoderState& state, const std::vector<uint8_t>& bytes,
                                const ReaderParams& p) {
  ReaderResult r;
  const int cap = 2 * static_cast<int>(bytes.size());
  int count = 0, pendingDiscards = 0;
  auto append = [&](int16_t sample) {
    if (pendingDiscards > 0) {
      --pendingDiscards;
    } else {
      r.produced.push_back(sample);
    }
    ++count;
  };
  for (uint8_t b : bytes) {
    const int p1 = DecodeVoxNibble(state, b >> 4, p.limit);
    const bool silent =
        p1 < 0 ? (p.minlow != 0 && p1 > p.minlow) : (p.minhigh != 0 && p1 < p.minhigh);
    if (silent) {
      const int present = r.produced.size() < 2 ? static_cast<int>(r.produced.size()) : 2;
      r.produced.resize(r.produced.size() - static_cast<size_t>(present));
      pendingDiscards += 2 - present;
      count -= 2;
    }
    const int16_t s1 = Saturate16(p.volume * p1);
    append(s1);
    const int p2 = DecodeVoxNibble(state, b & 15, p.limit);
    if ((p.slower == 2 || p.slower == 3) && count <= cap) {
      append(Saturate16((p.volume * p2 + s1) / 2 - (p.slower == 3 ? 2 : 0)));
      ++r.inserted;
    }
    const int16_t s2 = Saturate16(p.volume * p2);
    append(s2);
    if (p.slower == 1 && count <= cap) {
      append(Saturate16((p.volume * p2 + s2) / 2));
      ++r.inserted;
    }
  }
  r.delivered = count - r.inserted;
  return r;
}

}  // namespace brindle
