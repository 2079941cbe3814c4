// An INI file kept line by line, so that changing some keys rewrites nothing else: comments,
// blank lines, lines it does not understand and the order of everything stay as they were.
// Section and key names are matched without regard to case. Lines before the first section
// header belong to the section with the empty name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ascii_case.h"

namespace brindle {

class IniDocument {
 public:
  explicit IniDocument(std::string_view text = {}) {
    finalNewline_ = text.empty() || text.back() == '\n';
    while (!text.empty()) {
      const size_t end = text.find('\n');
      lines_.emplace_back(text.substr(0, end));
      text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
  }

  std::string text() const {
    std::string out;
    for (size_t i = 0; i < lines_.size(); ++i) {
      out += lines_[i];
      if (i + 1 < lines_.size() || finalNewline_) out += '\n';
    }
    return out;
  }

  std::optional<std::string> value(std::string_view section, std::string_view key) const {
    bool inSection = section.empty();
    for (const std::string& raw : lines_) {
      const Line line = Parse(raw);
      if (line.kind == Line::kSection) inSection = EqualsIgnoringAsciiCase(line.name, section);
      if (inSection && line.kind == Line::kKey && EqualsIgnoringAsciiCase(line.name, key))
        return std::string(line.value);
    }
    return std::nullopt;
  }

  // Replaces the key's line, or adds it at the end of the section, or adds the section at the
  // end of the file. False, and nothing changed, for a name or value that would not read back
  // as given.
  bool setValue(std::string_view section, std::string_view key, std::string_view value) {
    if (!IsValidName(section, "]") || section.empty() || !IsValidName(key, "=") || key.empty() ||
        key.front() == '[' || key.front() == ';' || key.front() == '#' ||
        value.find_first_of("\r\n") != std::string_view::npos || Trim(value) != value)
      return false;
    std::string line = std::string(key) + "=" + std::string(value);
    size_t insertAt = 0;
    bool found = false;
    bool inSection = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
      const Line parsed = Parse(lines_[i]);
      if (parsed.kind == Line::kSection) {
        if (found) break;
        inSection = EqualsIgnoringAsciiCase(parsed.name, section);
        if (inSection) {
          found = true;
          insertAt = i + 1;
        }
      } else if (inSection && parsed.kind == Line::kKey &&
                 EqualsIgnoringAsciiCase(parsed.name, key)) {
        lines_[i] = std::move(line);
        return true;
      } else if (inSection && parsed.kind != Line::kBlank) {
        insertAt = i + 1;
      }
    }
    if (found) {
      lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(line));
      return true;
    }
    // A new section goes at the end after one blank line, which removeValue takes away again.
    if (!lines_.empty()) lines_.emplace_back();
    std::string header = "[";
    header.append(section).append("]");
    lines_.push_back(std::move(header));
    lines_.push_back(std::move(line));
    return true;
  }

  // Removes the key wherever the section appears. A section that this leaves with nothing but
  // blank lines goes too, and at the end of the file so does the blank line that set it apart.
  void removeValue(std::string_view section, std::string_view key) {
    constexpr size_t kNone = static_cast<size_t>(-1);
    std::vector<std::string> kept;
    bool inSection = section.empty();
    size_t header = kNone;  // where the header of the section being scanned sits in `kept`
    bool removed = false;
    const auto closeSection = [&](bool atEnd) {
      if (header == kNone || !removed) return;
      for (size_t i = header + 1; i < kept.size(); ++i)
        if (Parse(kept[i]).kind != Line::kBlank) return;
      size_t from = header;
      if (atEnd && from > 0 && Parse(kept[from - 1]).kind == Line::kBlank) --from;
      kept.resize(from);
    };
    for (std::string& raw : lines_) {
      const Line line = Parse(raw);
      if (line.kind == Line::kSection) {
        closeSection(false);
        inSection = EqualsIgnoringAsciiCase(line.name, section);
        header = inSection ? kept.size() : kNone;
        removed = false;
      } else if (inSection && line.kind == Line::kKey && EqualsIgnoringAsciiCase(line.name, key)) {
        removed = true;
        continue;
      }
      kept.push_back(std::move(raw));
    }
    closeSection(true);
    lines_ = std::move(kept);
  }

 private:
  struct Line {
    enum Kind { kBlank, kComment, kSection, kKey, kOther } kind;
    std::string_view name;
    std::string_view value;
  };

  static std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
  }

  static Line Parse(std::string_view raw) {
    const std::string_view text = Trim(raw);
    if (text.empty()) return {Line::kBlank, {}, {}};
    if (text.front() == ';' || text.front() == '#') return {Line::kComment, {}, {}};
    if (text.front() == '[' && text.back() == ']')
      return {Line::kSection, Trim(text.substr(1, text.size() - 2)), {}};
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos) return {Line::kOther, {}, {}};
    return {Line::kKey, Trim(text.substr(0, equals)), Trim(text.substr(equals + 1))};
  }

  static bool IsValidName(std::string_view name, std::string_view forbidden) {
    return Trim(name) == name && name.find_first_of("\r\n") == std::string_view::npos &&
           name.find_first_of(forbidden) == std::string_view::npos;
  }

  std::vector<std::string> lines_;
  bool finalNewline_ = true;
};

}  // namespace brindle
