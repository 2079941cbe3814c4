/*
 * Lists the tool's six commands in the order --help shows them and finds one by exact name; each
 * Command is defined in its own file and reached here only through its extern declaration.
 */
#include <array>

#include "command.h"

namespace brindle::cli {

extern const Command kConvertCommand;
extern const Command kHeaderCommand;
extern const Command kDecodeCommand;
extern const Command kVersionCommand;
extern const Command kRegisterCommand;
extern const Command kUnregisterCommand;

namespace {

// In the order the tool's --help lists them.
constexpr std::array<const Command*, 6> kCommands = {
    &kConvertCommand,  &kHeaderCommand,   &kDecodeCommand,
    &kVersionCommand,  &kRegisterCommand, &kUnregisterCommand,
};

}  // namespace

std::span<const Command* const> AllCommands() {
  return kCommands;
}

// A linear, case-sensitive match on the whole name; an unknown or empty name returns nullptr.
const Command* FindCommand(std::string_view name) {
  for (const Command* command : kCommands)
    if (command->name == name) return command;
  return nullptr;
}

}  // namespace brindle::cli
