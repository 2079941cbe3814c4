/*
 * Implements the header command. It builds decoder properties from the parsed options and asks
 * zq_GetWaveHeader for the WAV header values that converting one file would give. It prints them
 * as Name=value lines, or reports the failure from errno with EFBIG told apart.
 */
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

#include "brindle_properties.h"
#include "command.h"
#include "diagnostics.h"
#include "property_options.h"
#include "vox_converter.h"

namespace brindle::cli {
namespace {

const OptionDefinition kOptions[] = {kRateOption};

int RunHeader(const ParsedArguments& args) {
  const BrindleProperties properties = PropertiesFrom(args);
  // The dispatcher checks the operand count against minOperands and maxOperands, both 1, before
  // run is called, so exactly one operand is present here.
  const std::string& file = args.operands[0];
  int16_t formatTag = 0, channels = 0, blockAlign = 0, bitsPerSample = 0, cbSize = 0, offset = 0;
  int32_t samplesPerSec = 0, avgBytesPerSec = 0, size = 0;
  if (zq_GetWaveHeader(properties, file, formatTag, channels, samplesPerSec, avgBytesPerSec,
                       blockAlign, bitsPerSample, cbSize, size, offset) != 0) {
    // A nonzero result leaves its reason in errno. EFBIG means the data size computed from the
    // file's length does not fit Size; any other value is reported as a failure to open.
    if (errno == EFBIG)
      PrintError(file + ": too long: its data size would not fit in Size");
    else
      PrintError(file + ": cannot open: " + OpenErrorText(errno));
    return kExitFailure;
  }
  std::printf(
      "FormatTag=%d\nChannels=%d\nSamplesPerSec=%d\nAvgBytesPerSec=%d\nBlockAlign=%d\n"
      "BitsPerSample=%d\nCbSize=%d\nSize=%d\nOffset=%d\n",
      formatTag, channels, samplesPerSec, avgBytesPerSec, blockAlign, bitsPerSample, cbSize, size,
      offset);
  return kExitOk;
}

}  // namespace

extern const Command kHeaderCommand = {
    .name = "header",
    .synopsis = "[--rate 6|8]",
    .operands = "FILE",
    .summary = "Print the WAV header values that converting FILE gives",
    .details =
        "Prints FormatTag, Channels, SamplesPerSec, AvgBytesPerSec, BlockAlign, BitsPerSample,\n"
        "CbSize, Size (bytes of samples) and Offset (where the samples start), one Name=value\n"
        "per line. Only the file's length is used; its content is not read.\n",
    .options = kOptions,
    .minOperands = 1,
    .maxOperands = 1,
    .run = RunHeader,
};

}  // namespace brindle::cli
