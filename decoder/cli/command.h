// One subcommand of the brindle tool: its name, help texts, options and what runs it. The tool
// finds commands only through the table, so a new command is one more entry there.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "option_parser.h"

namespace brindle::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

struct Command {
  std::string_view name = {};
  std::string_view synopsis = {};  // the options part of the usage line
  std::string_view operands = {};  // the operands part: "INPUT OUTPUT|-"
  std::string_view summary = {};   // one line for the tool's own --help
  std::string_view details = {};   // the rest of "brindle NAME --help"
  std::span<const OptionDefinition> options = {};
  size_t minOperands = 0;
  size_t maxOperands = 0;
  int (*run)(const ParsedArguments& args) = nullptr;  // returns the exit status
};

inline constexpr size_t kAnyNumber = static_cast<size_t>(-1);

std::span<const Command* const> AllCommands();
const Command* FindCommand(std::string_view name);

}  // namespace brindle::cli
