#include "ini_file_update.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "posix_file.h"

namespace brindle::control {
namespace {

namespace fs = std::filesystem;

std::string Describe(const std::string& what, const std::string& path, int error) {
  return what + " " + path + ": " + std::generic_category().message(error);
}

// Reads the whole file; a missing one reads as empty. False, with `error` set, on a failure.
bool ReadWholeFile(const std::string& path, std::string& text, mode_t& mode, bool& exists,
                   std::string& error) {
  FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (!file.isOpen()) {
    if (errno == ENOENT) return true;
    error = Describe("cannot read", path, errno);
    return false;
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    error = "cannot read " + path + ": not a regular file";
    return false;
  }
  exists = true;
  mode = info.st_mode & 07777;
  text.resize(static_cast<size_t>(info.st_size));
  const ssize_t got = ReadFully(file.get(), text.data(), text.size());
  if (got < 0) {
    error = Describe("cannot read", path, errno);
    return false;
  }
  text.resize(static_cast<size_t>(got));
  return true;
}

// The replacement is written to a hidden file beside the target, named after it, and renamed
// into place: ".registry.ini.Ab12Yz.tmp" for "registry.ini".
constexpr size_t kRandomLength = 6;  // what mkostemps fills in
constexpr std::string_view kTemporarySuffix = ".tmp";

std::string TemporaryPrefix(const fs::path& target) {
  std::string prefix(1, '.');
  prefix.append(target.filename().string()).push_back('.');
  return prefix;
}

// A writer killed between writing and renaming leaves its temporary behind. Under the folder's
// lock no other writer is at work, so every temporary of this target found there is stale.
void RemoveStaleTemporaries(const fs::path& target) {
  const std::string prefix = TemporaryPrefix(target);
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(target.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    const bool ours = name.size() == prefix.size() + kRandomLength + kTemporarySuffix.size() &&
                      name.starts_with(prefix) && name.ends_with(kTemporarySuffix);
    if (ours && entry.is_regular_file(ec)) fs::remove(entry.path(), ec);
  }
}

bool WriteReplacement(const std::string& path, const std::string& text, mode_t mode, int folder,
                      std::string& error) {
  const fs::path target(path);
  std::string temporary = (target.parent_path() / TemporaryPrefix(target)).string();
  temporary.append(kRandomLength, 'X').append(kTemporarySuffix);
  FileHandle file(
      ::mkostemps(temporary.data(), static_cast<int>(kTemporarySuffix.size()), O_CLOEXEC));
  if (!file.isOpen()) {
    error = Describe("cannot create a file beside", path, errno);
    return false;
  }
  const bool written = ::fchmod(file.get(), mode) == 0 &&
                       WriteFully(file.get(), text.data(), text.size()) &&
                       ::fsync(file.get()) == 0 && ::close(file.release()) == 0 &&
                       ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!written) {
    error = Describe("cannot write", path, errno);
    ::unlink(temporary.c_str());
    return false;
  }
  ::fsync(folder);  // the rename itself must survive a crash too
  return true;
}

}  // namespace

std::string UpdateIniFile(const std::string& path,
                          const std::function<std::string(IniDocument&)>& edit) {
  // A link to the file is kept a link: the file it names is the one replaced.
  std::error_code ec;
  std::string target = path;
  if (fs::is_symlink(path, ec)) {
    const fs::path resolved = fs::canonical(path, ec);
    if (ec) return "cannot follow the link " + path + ": " + ec.message();
    target = resolved.string();
  }
  const std::string folderPath = fs::path(target).parent_path().string();
  if (!fs::exists(folderPath, ec)) {
    // Nothing to remove from a file that is not there: no folder is made for nothing.
    IniDocument empty;
    if (std::string error = edit(empty); !error.empty()) return error;
    if (empty.text().empty()) return {};
  }
  fs::create_directories(folderPath, ec);
  if (ec) return "cannot create the folder " + folderPath + ": " + ec.message();

  FileHandle folder(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.isOpen()) return Describe("cannot open the folder", folderPath, errno);
  while (::flock(folder.get(), LOCK_EX) != 0)
    if (errno != EINTR) return Describe("cannot lock the folder", folderPath, errno);

  RemoveStaleTemporaries(target);
  std::string before, error;
  mode_t mode = 0644;
  bool exists = false;
  if (!ReadWholeFile(target, before, mode, exists, error)) return error;
  IniDocument document(before);
  error = edit(document);
  if (!error.empty()) return error;
  const std::string after = document.text();
  if (after == before) return {};
  if (!WriteReplacement(target, after, mode, folder.get(), error)) return error;
  return {};
}

}  // namespace brindle::control
