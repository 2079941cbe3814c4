#include "ini_settings_store.h"

#include <unistd.h>

#include <QStandardPaths>
#include <filesystem>
#include <optional>

#include "host_file.h"
#include "ini_document.h"
#include "ini_file_update.h"

namespace tessaly::platform {
namespace {

namespace fs = std::filesystem;
using brindle::IniDocument;

constexpr const char* kFileName = "settings.ini";

bool IsEdgeBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

bool IsQuoted(std::string_view value) {
  return value.size() >= 2 && value.front() == '"' && value.back() == '"';
}

// INI values lose the blanks at their ends, so a value with such blanks is kept in double
// quotes, and so is a value that is itself in quotes; every text reads back as it was written.
std::string Quoted(std::string_view value) {
  const bool needsQuotes = !value.empty() && (IsEdgeBlank(value.front()) ||
                                              IsEdgeBlank(value.back()) || IsQuoted(value));
  if (!needsQuotes) return std::string(value);
  std::string quoted("\"");
  quoted.append(value).push_back('"');
  return quoted;
}

std::string Unquoted(std::string_view stored) {
  return std::string(IsQuoted(stored) ? stored.substr(1, stored.size() - 2) : stored);
}

// The file's text, or nothing when it is not a regular file of bounded size that we may read.
// Opened without waiting and checked on the open descriptor, so a FIFO or a device in its place
// cannot hang the player.
std::optional<std::string> ReadFile(const std::string& path) {
  return brindle::ReadSmallRegularFile(path, brindle::kMaxIniFileBytes);
}

}  // namespace

std::string IniSettingsStore::filePath(std::string_view application) {
  if (application.empty() || application == "." || application == ".." ||
      application.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos)
    return {};
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (folder.isEmpty()) return {};
  return (fs::path(folder.toStdString()) / application / kFileName).string();
}

std::string IniSettingsStore::read(std::string_view application, std::string_view section,
                                   std::string_view key, std::string_view fallback) {
  const std::string path = filePath(application);
  const std::optional<std::string> text = path.empty() ? std::nullopt : ReadFile(path);
  if (!text) return std::string(fallback);
  const std::optional<std::string> value = IniDocument(*text).value(section, key);
  return value ? Unquoted(*value) : std::string(fallback);
}

bool IniSettingsStore::write(std::string_view application, std::string_view section,
                             std::string_view key, std::string_view value) {
  const SettingsEntry entry{std::string(section), std::string(key), std::string(value)};
  return writeInOrder(application, {entry}) == 1;
}

// One replacement of the file for all the entries: the entries before the first one that
// cannot be set are written, it and those after it keep what the file held.
size_t IniSettingsStore::writeInOrder(std::string_view application,
                                      const std::vector<SettingsEntry>& entries) {
  const std::string path = filePath(application);
  if (path.empty()) return 0;
  size_t set = 0;
  const std::string error = brindle::UpdateIniFile(path, [&](IniDocument& document) {
    set = 0;
    while (set < entries.size()) {
      const SettingsEntry& entry = entries[set];
      if (!document.setValue(entry.section, entry.key, Quoted(entry.value))) break;
      ++set;
    }
    return std::string();
  });
  return error.empty() ? set : 0;
}

bool IniSettingsStore::deleteApplication(std::string_view application) {
  const fs::path path = filePath(application);
  if (path.empty()) return false;
  const bool removed = brindle::RemoveIniFile(path.string()).empty();
  ::rmdir(path.parent_path().c_str());  // only when nothing else is left in it
  return removed;
}

}  // namespace tessaly::platform
