// A folder held under an exclusive lock, so that two running copies of the player never edit a
// file in it at the same time, and the files in it replaced atomically: a crash or a kill at any
// moment leaves either the old file or the new one, never a part of one.
#pragma once

#include <string>
#include <string_view>

namespace tessaly::platform {

class LockedFolder {
 public:
  // Waits for the lock. Check isLocked(): a folder that cannot be opened is not locked.
  explicit LockedFolder(const std::string& path);
  ~LockedFolder();
  LockedFolder(const LockedFolder&) = delete;
  LockedFolder& operator=(const LockedFolder&) = delete;

  bool isLocked() const { return fd_ >= 0; }

  // Writes `text` to a temporary file beside `name`, makes it durable and renames it over
  // `name`. False, with `name` as it was, when any step fails.
  bool replaceFile(std::string_view name, std::string_view text) const;
  // Removes `name`; true also when it was not there.
  bool removeFile(std::string_view name) const;

 private:
  std::string temporaryName(std::string_view name) const;

  std::string path_;
  int fd_ = -1;
};

}  // namespace tessaly::platform
