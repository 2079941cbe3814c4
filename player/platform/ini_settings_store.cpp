#include "ini_settings_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QStandardPaths>
#include <cerrno>
#include <filesystem>
#include <optional>

#include "host_file.h"
#include "ini_document.h"
#include "locked_folder.h"

namespace tessaly::platform {
namespace {

namespace fs = std::filesystem;
using brindle::IniDocument;

constexpr const char* kFileName = "settings.ini";

// The player writes a few hundred bytes; anything far larger is not its settings file.
constexpr size_t kMaxFileBytes = 1 << 20;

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
  return brindle::ReadSmallRegularFile(path, kMaxFileBytes);
}

// The text to edit: empty when there is no file yet; nothing when something is there that we
// cannot read whole, which is then left alone rather than replaced.
std::optional<std::string> ReadForUpdate(const std::string& path) {
  if (std::optional<std::string> text = ReadFile(path)) return text;
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT) return std::string();
  return std::nullopt;
}

// A link to the settings file (kept with the user's other dotfiles) stays a link: the file it
// names is the one replaced.
std::optional<fs::path> FileToReplace(const fs::path& path) {
  std::error_code error;
  if (!fs::is_symlink(path, error)) return path;
  fs::path target = fs::canonical(path, error);
  if (error) return std::nullopt;
  return target;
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
  const std::string path = filePath(application);
  if (path.empty()) return false;
  const std::optional<fs::path> target = FileToReplace(path);
  if (!target) return false;
  std::error_code error;
  fs::create_directories(target->parent_path(), error);
  if (error) return false;
  const LockedFolder folder(target->parent_path().string());
  if (!folder.isLocked()) return false;
  const std::optional<std::string> before = ReadForUpdate(target->string());
  if (!before) return false;
  IniDocument document(*before);
  if (!document.setValue(section, key, Quoted(value))) return false;
  const std::string after = document.text();
  return after == *before || folder.replaceFile(target->filename().string(), after);
}

bool IniSettingsStore::deleteApplication(std::string_view application) {
  const fs::path path = filePath(application);
  if (path.empty()) return false;
  std::error_code error;
  if (!fs::exists(path.parent_path(), error)) return !error;
  bool removed = false;
  {
    const LockedFolder folder(path.parent_path().string());
    removed = folder.removeFile(kFileName);
  }
  ::rmdir(path.parent_path().c_str());  // only when nothing else is left in it
  return removed;
}

}  // namespace tessaly::platform
