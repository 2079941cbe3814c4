// A small VOX (4-bit ADPCM) encoder, the inverse of the decoder's rule: it picks each code by
// running the decoder itself, so whatever it writes decodes to the closest predictor path.
// Used to make test recordings and benchmark input; the product ships no encoder.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "vox_codec.h"

namespace brindle_tools {

// Encodes 16-bit samples (two per byte, high nibble first) at the default limit.
inline std::vector<uint8_t> EncodeVox(const std::vector<int16_t>& samples) {
  brindle::VoxDecoderState state;
  const int16_t limit = brindle::PredictorLimit(4);
  auto encodeOne = [&](int16_t sample) {
    const int target = sample / 16;  // the decoder scales its 12-bit predictor by 16
    const int step = brindle::VoxStepTable[static_cast<size_t>(state.stepIndex)];
    int difference = target - state.predictor;
    int code = 0;
    if (difference < 0) {
      code = 8;
      difference = -difference;
    }
    if (difference >= step) {
      code |= 4;
      difference -= step;
    }
    if (difference >= step / 2) {
      code |= 2;
      difference -= step / 2;
    }
    if (difference >= step / 4) code |= 1;
    brindle::DecodeVoxNibble(state, code, limit);
    return code;
  };
  std::vector<uint8_t> out;
  out.reserve(samples.size() / 2 + 1);
  for (size_t i = 0; i < samples.size(); i += 2) {
    const int high = encodeOne(samples[i]);
    const int low = i + 1 < samples.size() ? encodeOne(samples[i + 1]) : encodeOne(0);
    out.push_back(static_cast<uint8_t>(high << 4 | low));
  }
  return out;
}

// A voice-like test signal: a few harmonics of a gliding pitch under a syllable-rate envelope,
// with pauses, so that both loud passages and near-silence occur.
inline std::vector<int16_t> SynthesizeSpeechLike(double seconds, int rate, uint32_t seed = 1) {
  std::vector<int16_t> out(static_cast<size_t>(seconds * rate));
  double phase = 0;
  uint32_t noise = seed;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double pitch = 120 + 40 * std::sin(2 * M_PI * 0.7 * t);
    phase += 2 * M_PI * pitch / rate;
    const double syllable = std::sin(2 * M_PI * 3.1 * t);
    const double envelope = syllable > 0 ? syllable : 0;
    const bool pause = std::fmod(t, 4.0) > 3.2;
    double v = 0.6 * std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.15 * std::sin(3 * phase);
    noise = noise * 1664525u + 1013904223u;
    v += 0.02 * (static_cast<double>(noise >> 16) / 65536.0 - 0.5);
    out[i] = static_cast<int16_t>(pause ? v * 300 : v * envelope * 12000);
  }
  return out;
}

}  // namespace brindle_tools
