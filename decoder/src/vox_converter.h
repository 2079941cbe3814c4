// Whole-file conversion of a voice file into a PCM WAV file, and the header values such a
// conversion gives. Each conversion decodes with a state of its own, so it may run while a file
// is open for playback, and several may run at once on different threads.
#pragma once

#include <cstdint>
#include <string>

#include "brindle_properties.h"

namespace brindle {

enum class ConvertStatus {
  Done,
  SourceUnreadable,       // missing, unreadable, not a regular file, or failed while reading
  SourceTooLong,          // its WAV file would not fit the 32-bit RIFF sizes
  DestinationIsSource,    // the output names the input file itself
  DestinationExists,      // only when asked to keep existing files
  DestinationUnwritable,  // could not be created
  WriteFailed,            // full disk or I/O error; the partial output has been removed
};

struct ConvertResult {
  ConvertStatus status = ConvertStatus::Done;
  int error = 0;  // errno of the failing call, where there was one
  // The hidden temporary beside the output (its name pattern), when creating it is what failed.
  std::string temporary;
};

enum class ExistingOutput {
  Replace,          // empty and write in place, as the control's converter does
  Keep,             // refuse an existing file
  ReplaceWhenDone,  // write beside it and rename over it only once the conversion succeeded;
                    // through a link, the file it leads to is replaced and the link stays
};

// Sample bytes of the WAV file made from `voxBytes` source bytes in slow-down mode `slower`.
uint64_t WavDataSize(uint64_t voxBytes, int slower);

// The longest source, in bytes, whose WAV file fits the 32-bit RIFF sizes in mode `slower`.
uint64_t MaxWavSourceBytes(int slower);

ConvertResult ConvertVoxToWav(const BrindleProperties& properties, const std::string& voxFileIn,
                              const std::string& wavFileOut, ExistingOutput existing);

// 0 done; -1 the source could not be opened (or is too long for a WAV file); -2 the destination
// could not be created or written.
int16_t zq_Brindle(const BrindleProperties& properties, const std::string& voxFileIn,
                   const std::string& wavFileOut);

// 0 filled; -1 the file could not be opened (or its size does not fit); out-parameters are then
// left unchanged.
int16_t zq_GetWaveHeader(const BrindleProperties& properties, const std::string& voxFileIn,
                         int16_t& FormatTag, int16_t& Channels, int32_t& SamplesPerSec,
                         int32_t& AvgBytesPerSec, int16_t& BlockAlign, int16_t& BitsPerSample,
                         int16_t& CbSize, int32_t& Size, int16_t& Offset);

}  // namespace brindle
