#include "convert_plan.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <set>

#include "diagnostics.h"

namespace brindle::cli {
namespace {

namespace fs = std::filesystem;

// The WAV name for an input: its file name with the extension replaced. "calls/" names the
// folder "calls", so trailing separators are dropped first.
fs::path WavNameFor(const std::string& input) {
  std::string trimmed = input;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  return fs::path(trimmed).replace_extension(".wav");
}

// Names the same file whatever way a path reaches it: an existing file by device and inode
// (hard links, symbolic links), a file still to be created by its resolved path.
std::string ExistingIdentity(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  return "inode " + std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
}

std::string Identity(const std::string& path) {
  std::string identity = ExistingIdentity(path);
  if (!identity.empty()) return identity;
  std::error_code error;
  const fs::path resolved = fs::weakly_canonical(fs::absolute(path, error), error);
  return "path " + (error ? fs::absolute(path).lexically_normal() : resolved).string();
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string CheckOutputFolder(const std::string& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) {
    return "-o " + folder + ": " +
           (errno == ENOENT ? std::string("no such folder") : ErrorText(errno)) +
           " (several inputs need an existing output folder)";
  }
  if (!S_ISDIR(info.st_mode))
    return "-o " + folder + ": not a folder (several inputs need an output folder)";
  return {};
}

}  // namespace

ConversionPlan PlanConversions(const std::vector<std::string>& inputs,
                               const std::optional<std::string>& outputOption) {
  ConversionPlan plan;
  // One input may also be written into an existing folder, under its own WAV name.
  const bool intoFolder = outputOption && (inputs.size() > 1 || IsFolder(*outputOption));
  if (intoFolder) {
    plan.error = CheckOutputFolder(*outputOption);
    if (!plan.error.empty()) return plan;
  }

  std::vector<std::string> inputIdentities;
  for (const std::string& input : inputs) inputIdentities.push_back(ExistingIdentity(input));
  const std::set<std::string> existingInputs(inputIdentities.begin(), inputIdentities.end());

  std::map<std::string, size_t> claimedOutputs;
  for (size_t i = 0; i < inputs.size(); ++i) {
    ConversionJob job;
    job.input = inputs[i];
    if (!outputOption) {
      job.output = WavNameFor(inputs[i]).string();
    } else if (intoFolder) {
      job.output = (fs::path(*outputOption) / WavNameFor(inputs[i]).filename()).string();
    } else {
      job.output = *outputOption;
    }
    // An output that is this job's own input is left to the converter, which refuses it.
    const std::string identity = Identity(job.output);
    if (identity != inputIdentities[i] && existingInputs.contains(identity)) {
      job.refusal = "output " + job.output + " is also an input of this batch; not converted";
    } else if (const auto [claimed, isNew] = claimedOutputs.emplace(identity, i); !isNew) {
      job.refusal = "output " + job.output + " is also the output of " + inputs[claimed->second] +
                    "; not converted";
    }
    plan.jobs.push_back(std::move(job));
  }
  return plan;
}

}  // namespace brindle::cli
