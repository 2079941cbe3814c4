/*
 * Parses a command's words against its option definitions in one left-to-right pass, checking each
 * value as it is stored. One cursor, next_, is shared by the main loop and followingValue, so a
 * value taken from the next word is consumed and never seen again as an option or operand. Values
 * are kept as text in ParsedArguments, and integer converts them again with the same ToLong used
 * for checking. Every mistake is thrown as UsageError.
 */
#include "option_parser.h"

#include <charconv>
#include <optional>

namespace brindle::cli {
namespace {

std::optional<long> ToLong(std::string_view text) {
  long value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // The whole text must be consumed: "12x" stops at x and is refused, and so is an empty string.
  // An out-of-range number, a leading '+' or leading spaces also fail, since from_chars accepts
  // none of them.
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::string AcceptedValues(const OptionDefinition& definition) {
  if (definition.choices.empty())
    return "a whole number from " + std::to_string(definition.min) + " to " +
           std::to_string(definition.max);
  std::string text;
  for (size_t i = 0; i < definition.choices.size(); ++i) {
    // With choices {6, 8} this gives "6 or 8"; with {1, 2, 3} it gives "1, 2 or 3".
    if (i > 0) text += i + 1 == definition.choices.size() ? " or " : ", ";
    text += std::to_string(definition.choices[i]);
  }
  return text;
}

bool IsAccepted(const OptionDefinition& definition, long value) {
  // When choices are given they replace min and max entirely; otherwise the range includes both
  // ends.
  if (definition.choices.empty()) return value >= definition.min && value <= definition.max;
  for (long choice : definition.choices)
    if (choice == value) return true;
  return false;
}

void CheckValue(const OptionDefinition& definition, std::string_view value) {
  // "--name=" gives an empty value, which only Text options refuse. Flags always arrive with an
  // empty value and pass both checks.
  if (definition.kind == OptionKind::Text && value.empty())
    throw UsageError(std::string(definition.name) + " needs a non-empty value");
  if (definition.kind != OptionKind::Integer) return;
  const std::optional<long> number = ToLong(value);
  if (!number || !IsAccepted(definition, *number)) {
    throw UsageError(std::string(definition.name) + " must be " + AcceptedValues(definition) +
                     ", not '" + std::string(value) + "'");
  }
}

const OptionDefinition* FindOption(std::span<const OptionDefinition> definitions,
                                   std::string_view name) {
  for (const OptionDefinition& definition : definitions)
    if (definition.name == name) return &definition;
  return nullptr;
}

std::string MissingValue(const OptionDefinition& definition) {
  std::string message = std::string(definition.name) + " needs a value";
  if (definition.kind == OptionKind::Integer) message += " (" + AcceptedValues(definition) + ")";
  return message;
}

class Parser {
 public:
  Parser(std::span<const OptionDefinition> definitions, std::span<const std::string_view> args)
      : definitions_(definitions), args_(args) {}

  ParsedArguments run() {
    bool optionsEnded = false;
    // Parsing stops at the first help request, so later words are never examined and a bad option
    // after --help raises no error.
    while (next_ < args_.size() && !result_.helpRequested) {
      const std::string_view arg = args_[next_++];
      // Every word after "--", a lone "-" and any word without a leading dash become operands, so
      // options and operands may be mixed.
      if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
        result_.operands.emplace_back(arg);
      } else if (arg == "--") {
        optionsEnded = true;
      } else if (arg == "--help" || arg == "-h") {
        result_.helpRequested = true;
      } else if (arg.starts_with("--")) {
        longOption(arg);
      } else {
        shortOptions(arg);
      }
    }
    // The result is moved out, so each Parser yields one result; ParseArguments builds a fresh one
    // for every call.
    return std::move(result_);
  }

 private:
  void longOption(std::string_view arg) {
    const size_t equals = arg.find('=');
    // For "--rate=8" the name is "--rate". Without '=', substr(0, npos) keeps the whole word.
    const std::string_view name = arg.substr(0, equals);
    const OptionDefinition* definition = FindOption(definitions_, name);
    if (!definition) throw UsageError("unknown option '" + std::string(name) + "'");
    if (equals == std::string_view::npos) {
      // Without '=', a value option takes the next word even when it starts with a dash. For
      // example, "--rate --slower" stores "--slower", which then fails the integer check.
      store(*definition, definition->kind == OptionKind::Flag ? std::string_view()
                                                              : followingValue(*definition));
    } else if (definition->kind == OptionKind::Flag) {
      throw UsageError(std::string(name) + " takes no value");
    } else {
      store(*definition, arg.substr(equals + 1));
    }
  }

  // "-f", "-j4", "-fj 4": flags may share a dash; a value option takes the rest or the next word.
  void shortOptions(std::string_view arg) {
    for (size_t i = 1; i < arg.size(); ++i) {
      // For "-fj4", "-f" is stored as a flag and then "-j" takes the rest of the word, "4". The
      // return keeps that value from being read as more options.
      const std::string name = {'-', arg[i]};
      const OptionDefinition* definition = FindOption(definitions_, name);
      if (!definition) throw UsageError("unknown option '" + name + "'");
      if (definition->kind == OptionKind::Flag) {
        store(*definition, {});
        continue;
      }
      store(*definition, i + 1 < arg.size() ? arg.substr(i + 1) : followingValue(*definition));
      return;
    }
  }

  std::string_view followingValue(const OptionDefinition& definition) {
    if (next_ >= args_.size()) throw UsageError(MissingValue(definition));
    return args_[next_++];
  }

  void store(const OptionDefinition& definition, std::string_view value) {
    CheckValue(definition, value);
    // A repeated option overwrites its earlier value, so the last one given wins.
    result_.set(definition.name, std::string(value));
  }

  std::span<const OptionDefinition> definitions_;
  std::span<const std::string_view> args_;
  size_t next_ = 0;
  ParsedArguments result_;
};

}  // namespace

std::string ParsedArguments::text(std::string_view option, std::string fallback) const {
  const auto found = values_.find(option);
  return found == values_.end() ? fallback : found->second;
}

long ParsedArguments::integer(std::string_view option, long fallback) const {
  const auto found = values_.find(option);
  if (found == values_.end()) return fallback;
  // A stored value that ToLong cannot read gives the fallback; the parser's checks already rule
  // that out for Integer options.
  return ToLong(found->second).value_or(fallback);
}

ParsedArguments ParseArguments(std::span<const OptionDefinition> definitions,
                               std::span<const std::string_view> args) {
  return Parser(definitions, args).run();
}

}  // namespace brindle::cli
