// Where each input of a batch conversion writes its WAV file, decided before anything runs, so
// that two inputs never write the same file whatever order the threads take them in.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace brindle::cli {

struct ConversionJob {
  std::string input;
  std::string output;
  std::string refusal;  // why this input is not converted; empty when it is
};

struct ConversionPlan {
  std::vector<ConversionJob> jobs;
  std::string error;  // the whole batch cannot run (a bad output folder)
};

// One input: `outputOption` names the WAV file, or an existing folder to write it into. Several:
// it names an existing folder. Without
// it each WAV file goes beside its input, the extension replaced by ".wav". An input whose
// output an earlier input already claims, or whose output is another input, is refused.
ConversionPlan PlanConversions(const std::vector<std::string>& inputs,
                               const std::optional<std::string>& outputOption);

}  // namespace brindle::cli
