#include "running_copy_place.h"

#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>

namespace tessaly::platform {
namespace {

constexpr char kSocketName[] = "tessaly.socket";
constexpr char kLockName[] = "tessaly.lock";

bool FitsASocketAddress(const std::string& folder) {
  return folder.size() + 1 + sizeof(kSocketName) <= sizeof(sockaddr_un::sun_path);
}

// Another user could have made the folder first, to read the paths sent through it or to keep
// the player from listening: only a folder of ours that nobody else may enter will do.
bool IsPrivateFolderOfOurs(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
         (info.st_mode & 077) == 0;
}

std::optional<std::string> PrivateTemporaryFolder() {
  const char* temporary = std::getenv("TMPDIR");
  const std::string base = temporary && temporary[0] == '/' ? temporary : "/tmp";
  const std::string folder = base + "/tessaly-" + std::to_string(::getuid());
  ::mkdir(folder.c_str(), 0700);  // it may be there already: what counts is the check below
  if (!IsPrivateFolderOfOurs(folder)) return std::nullopt;
  return folder;
}

}  // namespace

std::optional<RunningCopyPlace> RunningCopyPlaceForThisUser() {
  std::optional<std::string> folder;
  // A relative path is no runtime folder at all.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/')
    folder = runtime;
  if (!folder || !FitsASocketAddress(*folder)) folder = PrivateTemporaryFolder();
  if (!folder || !FitsASocketAddress(*folder)) return std::nullopt;
  return RunningCopyPlace{*folder + "/" + kSocketName, *folder + "/" + kLockName};
}

}  // namespace tessaly::platform
