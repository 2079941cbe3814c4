// The samples the decoder control delivers at volume 16 without silence cut or slow-down,
// computed here with a decoder state of the test's own: the engine's control keeps its state
// across seeks, and so does this model.
#pragma once

#include <cstdint>
#include <vector>

#include "temp_folder.h"
#include "vox_codec.h"

namespace tessaly {

class ReaderModel {
 public:
  explicit ReaderModel(const std::string& path) : bytes_(testing_support::ReadBytes(path)) {}

  // PCM bytes (16-bit little-endian) for the source bytes [from, to).
  std::vector<uint8_t> decode(size_t from, size_t to) {
    std::vector<uint8_t> out;
    for (size_t i = from; i < to && i < bytes_.size(); ++i) {
      const auto [p1, p2] = brindle::DecodeVoxByte(state_, bytes_[i], 2047);
      for (int p : {p1, p2}) {
        const int16_t sample = brindle::ScaleSample(p, 16);
        out.push_back(static_cast<uint8_t>(sample));
        out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(sample) >> 8));
      }
    }
    return out;
  }

 private:
  std::vector<uint8_t> bytes_;
  brindle::VoxDecoderState state_;
};

}  // namespace tessaly
