// Where decode writes its samples: a file it creates, or standard output for "-". A file left
// half written by a failure is removed again; a device or pipe named as the output never is.
#pragma once

#include <cstddef>
#include <string>

#include "posix_file.h"

namespace brindle::cli {

class PcmOutput {
 public:
  explicit PcmOutput(std::string path) : path_(std::move(path)) {}
  ~PcmOutput();
  PcmOutput(const PcmOutput&) = delete;
  PcmOutput& operator=(const PcmOutput&) = delete;

  bool isStandardOutput() const { return path_ == "-"; }
  // "standard output" or the path, for messages.
  std::string name() const { return isStandardOutput() ? "standard output" : path_; }

  // Each returns false on failure, with errno set.
  bool open();
  bool write(const void* data, size_t size);
  bool close();
  // Ends a failed run; returns true when a file holding some samples was removed.
  bool discard();

 private:
  std::string path_;
  size_t written_ = 0;
  FileHandle file_;
  int fd_ = -1;
};

}  // namespace brindle::cli
