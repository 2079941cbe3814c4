// brindle: converts, inspects and decodes telephone voice files with the Brindle decoder.
#include <csignal>
#include <cstdio>
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "command.h"
#include "diagnostics.h"
#include "option_parser.h"

namespace brindle::cli {
namespace {

// A column of names: padded to `width`, and never running into the text after it.
std::string Column(std::string_view text, size_t width) {
  // Example: "header" at width 12 gets 6 spaces. A 14-character name gets 2 spaces instead, so it
  // never touches the summary.
  std::string padded(text);
  padded.append(padded.size() < width ? width - padded.size() : 2, ' ');
  return padded;
}

void PrintToolHelp() {
  std::string text =
      "Usage: brindle COMMAND [OPTION]... [FILE]...\n"
      "Converts and decodes telephone voice files (VOX: headerless 4-bit ADPCM, 6 or 8 kHz "
      "mono).\n\nCommands:\n";
  for (const Command* command : AllCommands()) {
    text += "  " + Column(command->name, 12) + std::string(command->summary) + "\n";
  }
  text += "\nRun 'brindle COMMAND --help' for the options of a command.\n";
  std::fputs(text.c_str(), stdout);
}

void PrintCommandHelp(const Command& command) {
  std::string text = "Usage: brindle " + std::string(command.name);
  // Commands such as version have an empty synopsis and empty operands; empty parts are skipped so
  // no stray spaces appear.
  for (std::string_view part : {command.synopsis, command.operands})
    if (!part.empty()) text += " " + std::string(part);
  text += "\n" + std::string(command.summary) + ".\n\n" + std::string(command.details);
  if (!command.options.empty()) text += "\nOptions:\n";
  for (const OptionDefinition& option : command.options) {
    const std::string usage = std::string(option.name) + " " + std::string(option.valueName);
    text += "  " + Column(usage, 20) + std::string(option.help) + "\n";
  }
  std::fputs(text.c_str(), stdout);
}

// An empty `where` means no command was chosen yet, so the message has no prefix and the hint
// points at the tool's own --help.
int UsageFailure(std::string_view where, std::string_view message) {
  const std::string prefix = where.empty() ? "" : std::string(where) + ": ";
  PrintError(prefix + std::string(message));
  const std::string hint =
      where.empty() ? "brindle --help" : "brindle " + std::string(where) + " --help";
  std::fprintf(stderr, "Try '%s'.\n", hint.c_str());
  return kExitUsage;
}

void CheckOperandCount(const Command& command, const ParsedArguments& args) {
  const size_t count = args.operands.size();
  if (count < command.minOperands)
    throw UsageError("missing operand; expected " + std::string(command.operands));
  if (count > command.maxOperands)
    throw UsageError("unexpected argument '" + args.operands[command.maxOperands] + "'");
}

int RunCommand(const Command& command, std::span<const std::string_view> args) {
  try {
    const ParsedArguments parsed = ParseArguments(command.options, args);
    // Help is handled before the operand count is checked, so "brindle header --help" works
    // without a FILE.
    if (parsed.helpRequested) {
      PrintCommandHelp(command);
      return kExitOk;
    }
    CheckOperandCount(command, parsed);
    return command.run(parsed);
  } catch (const UsageError& error) {
    return UsageFailure(command.name, error.what());
  } catch (const std::exception& error) {
    PrintError(std::string(command.name) + ": " + error.what());
    return kExitFailure;
  }
}

int Dispatch(std::span<const std::string_view> args) {
  if (args.empty()) return UsageFailure("", "missing command");
  const std::string_view first = args.front();
  if (first == "--help" || first == "-h") {
    PrintToolHelp();
    return kExitOk;
  }
  // A known command name is tried first. Only a word that names no command is reported as an
  // unknown option when it starts with a dash.
  if (const Command* command = FindCommand(first)) return RunCommand(*command, args.subspan(1));
  if (first.starts_with("-"))
    return UsageFailure("", "unknown option '" + std::string(first) + "'");
  return UsageFailure("", "unknown command '" + std::string(first) + "'");
}

}  // namespace
}  // namespace brindle::cli

int main(int argc, char** argv) {
  // A closed pipe must end a write with EPIPE, which the commands report, not kill the tool.
  std::signal(SIGPIPE, SIG_IGN);
  // argv[0] is dropped. The views point into argv, which lives for the whole run.
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  // Output is flushed after the command returns, so a failure of the last buffered write still
  // changes the exit status.
  return brindle::cli::FinishStandardOutput(brindle::cli::Dispatch(args));
}
