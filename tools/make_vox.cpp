// make_vox SECONDS RATE OUT   writes a voice-like VOX recording of SECONDS at RATE (6000, 8000)
// make_vox --pcm IN OUT       encodes raw signed 16-bit little-endian mono samples as VOX
// Both use the project's own encoder.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "vox_encoder.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: make_vox SECONDS RATE OUT | make_vox --pcm IN OUT\n");
  return 2;
}

std::vector<int16_t> ReadPcm(const char* path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Usage();
  std::vector<int16_t> samples;
  if (std::strcmp(argv[1], "--pcm") == 0) {
    samples = ReadPcm(argv[2]);
    if (samples.empty()) {
      std::fprintf(stderr, "make_vox: %s: no samples\n", argv[2]);
      return 1;
    }
  } else {
    const double seconds = std::atof(argv[1]);
    const int rate = std::atoi(argv[2]);
    if (seconds <= 0 || (rate != 6000 && rate != 8000)) {
      std::fprintf(stderr, "make_vox: SECONDS must be positive and RATE 6000 or 8000\n");
      return 2;
    }
    samples = brindle_tools::SynthesizeSpeechLike(seconds, rate);
  }
  const auto vox = brindle_tools::EncodeVox(samples);
  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(vox.data()), static_cast<std::streamsize>(vox.size()));
  if (!out) {
    std::perror(argv[3]);
    return 1;
  }
  return 0;
}
