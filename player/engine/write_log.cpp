#include "write_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "program_info.h"

namespace tessaly {
namespace {

constexpr const char* kLogFileName = "Tessaly.log";

std::filesystem::path StateFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return std::filesystem::path(state) / "tessaly";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home != nullptr ? home : "") / ".local/state/tessaly";
}

// Opens for appending only a regular file: a FIFO or a device put in the log's place must
// neither hang the start nor receive the log. Checked on the open descriptor, not by name.
std::FILE* OpenForAppending(const std::string& path) {
  const int fd =
      ::open(path.c_str(),
             O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW, 0644);
  if (fd < 0) return nullptr;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "ab");
  if (file == nullptr) ::close(fd);
  return file;
}

}  // namespace

LogItem::LogItem(int32_t number) {
  char text[16];
  std::snprintf(text, sizeof text, "%c%lld ", number < 0 ? '-' : ' ', std::llabs(number));
  text_ = text;
}

std::string Log::FilePath(const std::string& programFolder) {
  std::error_code error;
  if (std::filesystem::is_directory(programFolder, error) &&
      ::access(programFolder.c_str(), W_OK | X_OK) == 0)
    return (std::filesystem::path(programFolder) / kLogFileName).string();
  const std::filesystem::path folder = StateFolder();
  std::error_code ignored;  // a folder that cannot be made shows as a log that cannot be opened
  std::filesystem::create_directories(folder, ignored);
  return (folder / kLogFileName).string();
}

void Log::Open(const std::string& path, const RunHeader& header) {
  gLogOn = -1;
  Close();
  gLogFile = OpenForAppending(path);
  WriteLog({"\r\n----------- " + header.started.toString("MM-dd-yyyy HH:mm:ss")});
  WriteLog({std::string(kProgramTitle) + " Version " + VersionText()});
  WriteLog({kProductName});
  WriteLog({kCompanyName});
  WriteLog({"Command switches [" + header.commandSwitches + "]"});
  WriteLog({"Operating system " + header.osDescription});
}

void Log::WriteLog(std::initializer_list<LogItem> items) {
  if (!gLogOn || gLogFile == nullptr) return;
  std::string line;
  for (const LogItem& item : items) line += item.text();
  line += "\r\n";
  std::fwrite(line.data(), 1, line.size(), gLogFile);
  std::fflush(gLogFile);
}

void Log::Close() {
  if (gLogFile != nullptr) std::fclose(gLogFile);
  gLogFile = nullptr;
}

}  // namespace tessaly
