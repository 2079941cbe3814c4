/*
 * Runs the convert subcommand: it reads the properties and options, plans every input's output
 * before any conversion starts, then converts the jobs on a pool of threads. Each job either
 * carries a refusal from planning or goes to the converter, and any failure becomes one "INPUT:
 * reason" line on the progress display while the other files go on. A shared atomic flag records
 * whether any job failed and decides the exit status.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <optional>

#include "command.h"
#include "convert_messages.h"
#include "convert_plan.h"
#include "diagnostics.h"
#include "progress_line.h"
#include "property_options.h"
#include "vox_converter.h"
#include "work_pool.h"

namespace brindle::cli {
namespace {

// Without -j, the count of available cores is used.
constexpr OptionDefinition kJobsOption = {.name = "-j",
                                          .kind = OptionKind::Integer,
                                          .min = 1,
                                          .max = 1024,
                                          .valueName = "N",
                                          .help = "convert N files at a time (default: the cores)"};
constexpr OptionDefinition kForceOption = {.name = "-f", .help = "overwrite existing WAV files"};
constexpr OptionDefinition kOutputOption = {
    .name = "-o",
    .kind = OptionKind::Text,
    .valueName = "OUT",
    .help = "the WAV file (one INPUT) or an existing folder"};
const OptionDefinition kOptions[] = {kRateOption, kSlowerOption, kMaxBitLevelOption,
                                     kJobsOption, kForceOption,  kOutputOption};

// Returns 0 when the file cannot be stat'ed; the result only feeds the progress byte count.
uint64_t SizeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<uint64_t>(info.st_size) : 0;
}

// Converts one input; returns the line that says why it failed, or nothing.
std::optional<std::string> ConvertOne(const BrindleProperties& properties, const ConversionJob& job,
                                      ExistingOutput existing) {
  // An input refused during planning is never opened, and its line has the same "INPUT: reason"
  // form.
  if (!job.refusal.empty()) return job.input + ": " + job.refusal;
  try {
    const ConvertResult result = ConvertVoxToWav(properties, job.input, job.output, existing);
    if (result.status == ConvertStatus::Done) return std::nullopt;
    return DescribeConvertFailure(job, result, properties.slower);
  } catch (const std::exception& error) {
    // An exception ends only this file's conversion; its message becomes the file's line and the
    // worker thread goes on.
    return job.input + ": " + error.what();
  }
}

int RunConvert(const ParsedArguments& args) {
  const BrindleProperties properties = PropertiesFrom(args);
  // With -f an existing output is replaced only once the new file is complete; without it, an
  // existing output makes the job fail.
  const ExistingOutput existing =
      args.has("-f") ? ExistingOutput::ReplaceWhenDone : ExistingOutput::Keep;
  const std::optional<std::string> output =
      args.has("-o") ? std::optional(args.text("-o")) : std::nullopt;
  const ConversionPlan plan = PlanConversions(args.operands, output);
  // A planning error stops the whole batch with status 1 before any file is touched.
  if (!plan.error.empty()) {
    PrintError(plan.error);
    return kExitFailure;
  }

  ProgressLine progress(STDERR_FILENO, plan.jobs.size());
  // Atomic because several worker threads may set it at once.
  std::atomic<bool> anyFailed{false};
  auto convert = [&](size_t i) {
    const ConversionJob& job = plan.jobs[i];
    if (const std::optional<std::string> failure = ConvertOne(properties, job, existing)) {
      anyFailed = true;
      progress.printError(*failure);
      // A failed file still counts as done, with no bytes, so the progress count reaches the total
      // number of jobs.
      progress.fileDone(0);
    } else {
      progress.fileDone(SizeOf(job.input));
    }
  };
  const auto threads = static_cast<unsigned>(args.integer("-j", AvailableCores()));
  // The job count, thread count and per-index worker go in together with a 100 ms interval and the
  // callback that redraws the progress line.
  RunOnThreads(plan.jobs.size(), threads, convert, std::chrono::milliseconds(100),
               [&] { progress.refresh(); });
  progress.finish();
  // Status 1 if even one file failed, 0 only when every job converted.
  return anyFailed ? kExitFailure : kExitOk;
}

}  // namespace

// Defined extern so that command_table.cpp can link to it; at least one operand is required, with
// no upper limit.
extern const Command kConvertCommand = {
    .name = "convert",
    .synopsis = "[--rate 6|8] [--slower 0-3] [--maxbitlevel 1-16] [-j N] [-f] [-o OUT]",
    .operands = "INPUT...",
    .summary = "Convert VOX files into 16-bit mono PCM WAV files",
    .details =
        "Each WAV file goes beside its INPUT, the extension replaced by .wav, unless -o says\n"
        "otherwise. Existing files are never overwritten without -f. Several files convert in\n"
        "parallel. A failed file is reported on its own line; the others still convert.\n"
        "Exit status: 0 all converted, 1 any failed, 2 a usage error.\n",
    .options = kOptions,
    .minOperands = 1,
    .maxOperands = kAnyNumber,
    .run = RunConvert,
};

}  // namespace brindle::cli
