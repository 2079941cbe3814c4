// make_vox SECONDS RATE OUT: writes a voice-like VOX recording made by the project's own encoder.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "vox_encoder.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_vox SECONDS RATE OUT\n");
    return 2;
  }
  const double seconds = std::atof(argv[1]);
  const int rate = std::atoi(argv[2]);
  if (seconds <= 0 || (rate != 6000 && rate != 8000)) {
    std::fprintf(stderr, "make_vox: SECONDS must be positive and RATE 6000 or 8000\n");
    return 2;
  }
  const auto vox = brindle_tools::EncodeVox(brindle_tools::SynthesizeSpeechLike(seconds, rate));
  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(vox.data()), static_cast<std::streamsize>(vox.size()));
  if (!out) {
    std::perror(argv[3]);
    return 1;
  }
  return 0;
}
