// Changing an INI file in place of others who may change it at the same time: read it, edit
// it, and put the result in place atomically (temporary file, fsync, rename) while holding a
// lock on its folder, so that neither a crash nor a concurrent writer loses entries. Kept in
// this header because the control's registration and the player's settings both use it, and
// the player links no decoder library.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "host_file.h"
#include "ini_document.h"

namespace brindle {

// INI files written this way are a few kilobytes; anything far larger is not one of them.
inline constexpr size_t kMaxIniFileBytes = 1 << 20;

namespace ini_update_detail {

namespace fs = std::filesystem;

inline std::string Describe(const std::string& what, const std::string& path, int error) {
  return what + " " + path + ": " + std::generic_category().message(error);
}

// A folder held under an exclusive lock for as long as this lives; closing lets the lock go.
class LockedFolder {
 public:
  explicit LockedFolder(const std::string& path) : path_(path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
      error_ = Describe("cannot open the folder", path, errno);
      return;
    }
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      error_ = Describe("cannot lock the folder", path, errno);
      ::close(fd_);
      fd_ = -1;
      return;
    }
  }
  ~LockedFolder() {
    if (fd_ >= 0) ::close(fd_);
  }
  LockedFolder(const LockedFolder&) = delete;
  LockedFolder& operator=(const LockedFolder&) = delete;

  // Empty once locked; else why the folder could not be locked.
  const std::string& error() const { return error_; }
  int fd() const { return fd_; }

 private:
  std::string path_;
  std::string error_;
  int fd_ = -1;
};

// The replacement is written to a hidden file beside the target, named after it, and renamed
// into place: ".registry.ini.Ab12Yz.tmp" for "registry.ini".
inline constexpr size_t kRandomLength = 6;  // what mkostemps fills in
inline constexpr std::string_view kTemporarySuffix = ".tmp";

inline std::string TemporaryPrefix(const fs::path& target) {
  std::string prefix(1, '.');
  prefix.append(target.filename().string()).push_back('.');
  return prefix;
}

// A writer killed between writing and renaming leaves its temporary behind. Under the folder's
// lock no other writer is at work, so every temporary of this target found there is stale.
inline void RemoveStaleTemporaries(const fs::path& target) {
  const std::string prefix = TemporaryPrefix(target);
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(target.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    const bool ours = name.size() == prefix.size() + kRandomLength + kTemporarySuffix.size() &&
                      name.starts_with(prefix) && name.ends_with(kTemporarySuffix);
    if (ours && entry.is_regular_file(ec)) fs::remove(entry.path(), ec);
  }
}

// The file's text and permissions; empty text when there is no file yet. Anything there that
// cannot be read whole (no permission, a folder, a FIFO, a huge file) is an error, and is then
// left alone rather than replaced.
inline bool ReadForUpdate(const std::string& path, std::string& text, mode_t& mode,
                          std::string& error) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return true;
    error = Describe("cannot read", path, errno);
    return false;
  }
  std::optional<std::string> read = ReadSmallRegularFile(path, kMaxIniFileBytes);
  if (!read) {
    error = "cannot read " + path + ": not a readable regular file of a few kilobytes";
    return false;
  }
  mode = info.st_mode & 07777;
  text = std::move(*read);
  return true;
}

inline bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t done = ::write(fd, text.data(), text.size());
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    text.remove_prefix(static_cast<size_t>(done));
  }
  return true;
}

inline bool WriteReplacement(const std::string& path, const std::string& text, mode_t mode,
                             int folder, std::string& error) {
  const fs::path target(path);
  std::string temporary = (target.parent_path() / TemporaryPrefix(target)).string();
  temporary.append(kRandomLength, 'X').append(kTemporarySuffix);
  const int file =
      ::mkostemps(temporary.data(), static_cast<int>(kTemporarySuffix.size()), O_CLOEXEC);
  if (file < 0) {
    error = Describe("cannot create a file beside", path, errno);
    return false;
  }
  const bool written = ::fchmod(file, mode) == 0 && WriteAll(file, text) && ::fsync(file) == 0;
  const bool closed = ::close(file) == 0;
  if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
    error = Describe("cannot write", path, errno);
    ::unlink(temporary.c_str());
    return false;
  }
  ::fsync(folder);  // the rename itself must survive a crash too
  return true;
}

// A link to the file is kept a link: the file it names is the one changed.
inline std::optional<std::string> FileBehindLink(const std::string& path, std::string& error) {
  std::error_code ec;
  if (!fs::is_symlink(path, ec)) return path;
  const fs::path resolved = fs::canonical(path, ec);
  if (ec) {
    error = "cannot follow the link " + path + ": " + ec.message();
    return std::nullopt;
  }
  return resolved.string();
}

}  // namespace ini_update_detail

// `edit` returns an error text, or an empty one to go on. A missing file reads as empty and
// its folder is created; a file the edit leaves unchanged is not rewritten. Returns an error
// text, or an empty one on success; on an error the file is as it was.
inline std::string UpdateIniFile(const std::string& path,
                                 const std::function<std::string(IniDocument&)>& edit) {
  namespace d = ini_update_detail;
  std::string error;
  const std::optional<std::string> target = d::FileBehindLink(path, error);
  if (!target) return error;
  const std::string folderPath = d::fs::path(*target).parent_path().string();
  std::error_code ec;
  if (!d::fs::exists(folderPath, ec)) {
    // Nothing to remove from a file that is not there: no folder is made for nothing.
    IniDocument empty;
    if (error = edit(empty); !error.empty()) return error;
    if (empty.text().empty()) return {};
  }
  d::fs::create_directories(folderPath, ec);
  if (ec) return "cannot create the folder " + folderPath + ": " + ec.message();

  const d::LockedFolder folder(folderPath);
  if (!folder.error().empty()) return folder.error();
  d::RemoveStaleTemporaries(*target);
  std::string before;
  mode_t mode = 0644;
  if (!d::ReadForUpdate(*target, before, mode, error)) return error;
  IniDocument document(before);
  if (error = edit(document); !error.empty()) return error;
  const std::string after = document.text();
  if (after == before) return {};
  d::WriteReplacement(*target, after, mode, folder.fd(), error);
  return error;
}

// Removes the file under the same lock, with any temporary a killed writer left beside it.
// Returns an error text, or an empty one when the file is gone (or was never there).
inline std::string RemoveIniFile(const std::string& path) {
  namespace d = ini_update_detail;
  const std::string folderPath = d::fs::path(path).parent_path().string();
  std::error_code ec;
  if (!d::fs::exists(folderPath, ec)) return {};
  const d::LockedFolder folder(folderPath);
  if (!folder.error().empty()) return folder.error();
  d::RemoveStaleTemporaries(path);
  if (::unlink(path.c_str()) != 0 && errno != ENOENT)
    return d::Describe("cannot remove", path, errno);
  ::fsync(folder.fd());
  return {};
}

}  // namespace brindle
