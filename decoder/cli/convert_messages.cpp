/*
 * Builds the single "INPUT: reason" line for a conversion that did not finish, with wording chosen
 * by the result's status. For two statuses it asks the filesystem again, for the input's size or
 * for whether the output is still there.
 */
#include "convert_messages.h"

#include <sys/stat.h>

#include <cstdint>

#include "diagnostics.h"

namespace brindle::cli {
namespace {

// The input's size is included only when stat succeeds; otherwise the line gives just the limit
// for the slow-down mode.
std::string TooLong(const std::string& input, int slower) {
  const uint64_t maxSourceBytes = MaxWavSourceBytes(slower);
  struct stat info {};
  const std::string size =
      ::stat(input.c_str(), &info) == 0 ? std::to_string(info.st_size) + " bytes; " : "";
  return "too long for a WAV file (" + size + "at most " + std::to_string(maxSourceBytes) +
         " in this mode)";
}

// Uses lstat, so a symbolic link counts as existing even when its target is gone.
bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

std::string Reason(const ConversionJob& job, const ConvertResult& result, int slower) {
  switch (result.status) {
    case ConvertStatus::Done:
      return "converted";
    case ConvertStatus::SourceUnreadable:
      return "cannot read: " + OpenErrorText(result.error);
    case ConvertStatus::SourceTooLong:
      return TooLong(job.input, slower);
    case ConvertStatus::DestinationIsSource:
      return "output is the input file itself";
    case ConvertStatus::DestinationExists:
      return "output " + job.output + " exists (use -f to overwrite)";
    case ConvertStatus::DestinationUnwritable:
      // A non-empty temporary name means the failure was in creating the temporary file, not the
      // output itself.
      if (!result.temporary.empty()) {
        return "cannot create the temporary file " + result.temporary + " beside " + job.output +
               ": " + ErrorText(result.error);
      }
      return "cannot create " + job.output + ": " + ErrorText(result.error);
    case ConvertStatus::WriteFailed: {
      // A device named as the output is never removed, so say so only when the file is gone.
      const std::string removed = Exists(job.output) ? "" : " (partial output removed)";
      return "writing " + job.output + " failed: " + ErrorText(result.error) + removed;
    }
  }
  // Reached only for a status value outside the cases above.
  return "failed";
}

}  // namespace

std::string DescribeConvertFailure(const ConversionJob& job, const ConvertResult& result,
                                   int slower) {
  // Prefixes the input path, without the tool's name, so every failure line starts the same way.
  return job.input + ": " + Reason(job, result, slower);
}

}  // namespace brindle::cli
