#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "command.h"
#include "diagnostics.h"
#include "pcm_output.h"
#include "property_options.h"
#include "vox_stream.h"

namespace brindle::cli {
namespace {

// What the player asks for in one read.
constexpr long kDefaultBufferSize = 24576;

constexpr OptionDefinition kVolumeOption = {.name = "--volume",
                                            .kind = OptionKind::Integer,
                                            .min = INT16_MIN,
                                            .max = INT16_MAX,
                                            .valueName = "V",
                                            .help = "sample multiplier (default 16)"};
constexpr OptionDefinition kBufferSizeOption = {
    .name = "--buffer-size",
    .kind = OptionKind::Integer,
    .min = 4,  // a smaller read asks for no byte at all and would never end
    .max = 4 * kMaxReadBytes,
    .valueName = "B",
    .help = "bytes asked for in each read, 4 to 32768 (default 24576)"};
const OptionDefinition kOptions[] = {kVolumeOption, kMinHighOption,     kMinLowOption,
                                     kSlowerOption, kMaxBitLevelOption, kBufferSizeOption};

// Reads the whole file as the player does and writes every delivered byte. Returns the message
// for a failure, an empty message for a reader that went away, or nothing when all was written.
std::optional<std::string> DecodeInto(VoxStream& stream, PcmOutput& output,
                                      const std::string& input, int32_t bufferSize,
                                      int16_t volume) {
  const int64_t length = FileLength(stream.descriptor());
  // Exactly the size asked for, so a read that overran it would not go unnoticed.
  const std::unique_ptr<uint8_t[]> buffer(new uint8_t[static_cast<size_t>(bufferSize)]);
  const auto address = reinterpret_cast<intptr_t>(buffer.get());
  while (stream.zq_DataRemaining() > 0) {
    const int32_t before = stream.zq_FilePosition(0, 1);
    errno = 0;
    const int16_t delivered = stream.zq_ReadVox(address, bufferSize, volume);
    const int readError = errno;
    if (delivered > 0) {
      const size_t bytes = 4 * static_cast<size_t>(delivered);
      if (bytes > static_cast<size_t>(bufferSize))
        return input + ": the decoder delivered more than the buffer holds";
      if (!output.write(buffer.get(), bytes)) {
        if (errno == EPIPE) return std::string();
        return "writing " + output.name() + " failed: " + ErrorText(errno);
      }
      continue;
    }
    // A read whose bytes were all cut as silence delivers nothing but still moves on.
    if (delivered == 0 && stream.zq_FilePosition(0, 1) != before) continue;
    return input + ": read failed at byte " + std::to_string(before) + ": " +
           (readError != 0 ? ErrorText(readError) : std::string("read error"));
  }
  // A file cut short under the reader ends the loop early, as if it had been read to the end.
  if (const int64_t now = FileLength(stream.descriptor()); now < length)
    return input + ": shrank to " + std::to_string(now) + " bytes while being read";
  if (!output.close()) return "writing " + output.name() + " failed: " + ErrorText(errno);
  return std::nullopt;
}

int RunDecode(const ParsedArguments& args) {
  const BrindleProperties properties = PropertiesFrom(args);
  const std::string& input = args.operands[0];
  PcmOutput output(args.operands[1]);
  if (output.isStandardOutput() && ::isatty(STDOUT_FILENO) == 1) {
    PrintError("will not write raw samples to a terminal; name an OUTPUT file or use a pipe");
    return kExitFailure;
  }

  VoxStream stream(properties);
  if (stream.zq_OpenVox(input) != 0) {
    PrintError(input + ": cannot open: " +
               (errno == EFBIG ? std::string("too long for the reader") : OpenErrorText(errno)));
    return kExitFailure;
  }
  // The output is checked against the very file the reader has open, not against a name.
  switch (output.open(stream.descriptor())) {
    case OutputOpening::Opened:
      break;
    case OutputOpening::IsInput:
      PrintError(input + ": output is the input file itself");
      return kExitFailure;
    case OutputOpening::Failed:
      PrintError("cannot create " + output.name() + ": " + ErrorText(errno));
      return kExitFailure;
  }

  const auto bufferSize = static_cast<int32_t>(args.integer("--buffer-size", kDefaultBufferSize));
  const auto volume = static_cast<int16_t>(args.integer("--volume", 16));
  const std::optional<std::string> failure = DecodeInto(stream, output, input, bufferSize, volume);
  if (!failure) return kExitOk;
  const bool removed = output.discard();
  if (!failure->empty()) PrintError(*failure + (removed ? " (partial output removed)" : ""));
  return kExitFailure;
}

}  // namespace

extern const Command kDecodeCommand = {
    .name = "decode",
    .synopsis =
        "[--volume V] [--minhigh N] [--minlow N] [--slower 0-3] [--maxbitlevel 1-16]\n"
        "                      [--buffer-size B]",
    .operands = "INPUT OUTPUT|-",
    .summary = "Decode a VOX file to raw 16-bit PCM the way the player reads it",
    .details =
        "Reads INPUT through the decoder's stream reader, one buffer at a time, with the\n"
        "volume, silence cut and slow-down applied, and writes the samples (signed 16-bit\n"
        "little-endian, mono) to OUTPUT, or to standard output for -, for example:\n"
        "  brindle decode message.vox - | aplay -f S16_LE -r 6000\n",
    .options = kOptions,
    .minOperands = 2,
    .maxOperands = 2,
    .run = RunDecode,
};

}  // namespace brindle::cli
