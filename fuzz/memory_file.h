// A voice file held in memory for fuzz targets: no disk, and new contents cost two calls.
// Readers open it by its path like any other file.
#pragma once

#include <string>
#include <string_view>

namespace brindle::fuzz {

class MemoryFile {
 public:
  explicit MemoryFile(const char* name);
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  void setContent(std::string_view bytes);
  long size() const;
  const std::string& path() const { return path_; }

 private:
  int fd_;
  std::string path_;
};

}  // namespace brindle::fuzz
