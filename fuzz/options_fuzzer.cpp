// The tool's option parser over any arguments, with the option tables of its real commands. A
// call is either refused as a usage error or parsed so that every integer lies in its option's
// range or choices, and the decoder properties taken from it are ones the decoder accepts.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "command.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "option_parser.h"
#include "property_options.h"

namespace {

using namespace brindle::cli;

bool Accepts(const OptionDefinition& option, long value) {
  if (!option.choices.empty())
    return std::find(option.choices.begin(), option.choices.end(), value) != option.choices.end();
  return value >= option.min && value <= option.max;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  brindle::fuzz::FuzzInput input(data, size);
  const auto commands = AllCommands();
  const Command& command = *commands[input.pick(commands.size())];
  // Arguments are separated by NUL bytes, as they reach a program.
  const std::string text = input.rest();
  std::vector<std::string_view> args;
  for (size_t start = 0; start <= text.size() && args.size() < 64;) {
    const size_t end = std::min(text.find('\0', start), text.size());
    args.emplace_back(text.data() + start, end - start);
    start = end + 1;
  }
  if (text.empty()) args.clear();

  ParsedArguments parsed;
  try {
    parsed = ParseArguments(command.options, args);
  } catch (const UsageError&) {
    return 0;
  }
  for (const OptionDefinition& option : command.options) {
    if (option.kind != OptionKind::Integer || !parsed.has(option.name)) continue;
    FUZZ_CHECK(Accepts(option, parsed.integer(option.name, option.min - 1)));
  }
  const brindle::BrindleProperties properties = PropertiesFrom(parsed);
  FUZZ_CHECK(Accepts(kRateOption, properties.pmsrkhz));
  FUZZ_CHECK(Accepts(kSlowerOption, properties.slower));
  FUZZ_CHECK(Accepts(kMaxBitLevelOption, properties.maxbitlevel));
  return 0;
}
