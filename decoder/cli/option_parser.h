// Command-line options of the brindle tool: each command lists what it accepts, and values are
// checked against their ranges while parsing, so a command never sees a value it cannot use.
#pragma once

#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace brindle::cli {

// A mistake in how the tool was called; reported with a hint to --help and exit status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class OptionKind { Flag, Text, Integer };

struct OptionDefinition {
  std::string_view name;  // as typed: "--rate" or "-j"
  OptionKind kind = OptionKind::Flag;
  long min = 0;  // Integer: the accepted range
  long max = 0;
  std::span<const long> choices = {};  // Integer: when given, the only accepted values
  std::string_view valueName = {};     // how --help shows the value: "6|8", "N"
  std::string_view help = {};          // one line for --help
};

class ParsedArguments {
 public:
  bool helpRequested = false;
  std::vector<std::string> operands;

  bool has(std::string_view option) const { return values_.contains(option); }
  std::string text(std::string_view option, std::string fallback = {}) const;
  long integer(std::string_view option, long fallback) const;
  void set(std::string_view option, std::string value) { values_[std::string(option)] = value; }

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

// Accepts "--name value", "--name=value", "-j 4", "-j4", grouped short flags, "--" to end the
// options, and "-" as an operand. "--help" or "-h" anywhere asks for help and ends parsing.
// Throws UsageError for an unknown option, a missing value or a value out of its range.
ParsedArguments ParseArguments(std::span<const OptionDefinition> definitions,
                               std::span<const std::string_view> args);

}  // namespace brindle::cli
