// A sparse file longer than disk file systems usually allow (ext4 stops at 16 TiB), for checks
// on sizes near the 64-bit range. Made in the temporary folder when its file system takes it,
// otherwise in shared memory, whose file system does; it takes no space either way.
#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace testing_support {

class SparseFile {
 public:
  // path() is empty when no file system here holds a file of this length.
  explicit SparseFile(off_t length) {
    for (const std::filesystem::path& base :
         {std::filesystem::temp_directory_path(), std::filesystem::path("/dev/shm")}) {
      std::string pattern = (base / "tb-sparse-XXXXXX").string();
      if (::mkdtemp(pattern.data()) == nullptr) continue;
      folder_ = pattern;
      const std::string file = (folder_ / "huge.vox").string();
      const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
      const bool made = fd >= 0 && ::ftruncate(fd, length) == 0;
      if (fd >= 0) ::close(fd);
      if (made) {
        path_ = file;
        return;
      }
      std::filesystem::remove_all(folder_);
      folder_.clear();
    }
  }
  ~SparseFile() {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  SparseFile(const SparseFile&) = delete;
  SparseFile& operator=(const SparseFile&) = delete;

  const std::string& path() const { return path_; }
  // Where an output beside it goes.
  std::string file(const std::string& name) const { return (folder_ / name).string(); }

 private:
  std::filesystem::path folder_;
  std::string path_;
};

}  // namespace testing_support
