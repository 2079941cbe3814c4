// The converter over any bytes with any property values, into a new file, over an existing one,
// kept or replaced, and onto paths it must refuse: the source itself, a folder, a missing one.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "brindle_codes.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "memory_file.h"
#include "riff_wave_header.h"
#include "scratch_folder.h"
#include "take_properties.h"
#include "vox_converter.h"

namespace {

using brindle::ConvertStatus;
using brindle::ExistingOutput;

long FileSize(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

// The data size the header of a WAV file states.
uint32_t StatedDataSize(const std::string& path) {
  uint8_t header[brindle::kRiffWaveHeaderSize] = {};
  FILE* file = std::fopen(path.c_str(), "rb");
  FUZZ_CHECK(file != nullptr);
  FUZZ_CHECK(std::fread(header, 1, sizeof header, file) == sizeof header);
  std::fclose(file);
  return header[40] | header[41] << 8 | header[42] << 16 | static_cast<uint32_t>(header[43]) << 24;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  brindle::fuzz::FuzzInput input(data, size);
  const brindle::BrindleProperties properties = brindle::fuzz::TakeProperties(input);
  const size_t route = input.pick(4);
  const size_t target = input.pick(4);
  const std::string content = input.rest();

  static brindle::fuzz::MemoryFile source("source.vox");
  source.setContent(content);
  const std::string wav = brindle::fuzz::ScratchPath("out.wav");
  const std::string outputs[] = {wav, source.path(), brindle::fuzz::ScratchFolder(),
                                 brindle::fuzz::ScratchPath("missing/out.wav")};
  const std::string& output = outputs[target];

  bool done = false;
  if (route == 0) {
    const int16_t result = brindle::zq_Brindle(properties, source.path(), output);
    FUZZ_CHECK(result == 0 || result == brindle::kOpenFailed || result == brindle::kOutputFailed);
    done = result == 0;
  } else {
    const ExistingOutput modes[] = {ExistingOutput::Replace, ExistingOutput::Keep,
                                    ExistingOutput::ReplaceWhenDone};
    const auto result =
        brindle::ConvertVoxToWav(properties, source.path(), output, modes[route - 1]);
    done = result.status == ConvertStatus::Done;
  }

  // Whatever happened, the source is as it was.
  FUZZ_CHECK(source.size() == static_cast<long>(content.size()));
  FUZZ_CHECK(!done || output == wav);
  if (done) {
    const uint64_t dataSize = brindle::WavDataSize(content.size(), properties.slower);
    FUZZ_CHECK(FileSize(wav) == static_cast<long>(brindle::kRiffWaveHeaderSize + dataSize));
    FUZZ_CHECK(StatedDataSize(wav) == dataSize);
  }
  return 0;
}
