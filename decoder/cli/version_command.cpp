/*
 * Implements the version command, which prints kVersionText unchanged, the same text the control's
 * Version method returns.
 */
#include <cstdio>

#include "brindle_codes.h"
#include "command.h"

namespace brindle::cli {
namespace {

int RunVersion(const ParsedArguments&) {
  std::fputs(kVersionText, stdout);
  return kExitOk;
}

}  // namespace

extern const Command kVersionCommand = {
    .name = "version",
    .summary = "Print the decoder's version text",
    .details = "Prints the version text that hosts of the decoder compare against.\n",
    .run = RunVersion,
};

}  // namespace brindle::cli
