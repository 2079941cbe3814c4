// Where decode writes its samples: a file, or standard output for "-". The output is opened
// before anything in it changes and checked on its descriptor against the input, so that no
// name swapped in between can make the run empty its own input. A file left half written by a
// failure is removed again; a device or pipe named as the output never is.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>

#include "posix_file.h"

namespace brindle::cli {

enum class OutputOpening { Opened, IsInput, Failed };

class PcmOutput {
 public:
  explicit PcmOutput(std::string path) : path_(std::move(path)) {}
  PcmOutput(const PcmOutput&) = delete;
  PcmOutput& operator=(const PcmOutput&) = delete;

  bool isStandardOutput() const { return path_ == "-"; }
  // "standard output" or the path, for messages.
  std::string name() const { return isStandardOutput() ? "standard output" : path_; }

  // Opens the output; a regular file is emptied only once it is known not to be `input`.
  // Failed sets errno.
  OutputOpening open(int input);
  // Each returns false on failure, with errno set.
  bool write(const void* data, size_t size);
  bool close();
  // Ends a failed run; returns true when a file holding some samples was removed.
  bool discard();

 private:
  std::string path_;
  size_t written_ = 0;
  FileHandle file_;
  int fd_ = -1;
  struct stat opened_ {};  // the file opened, to know it again by name
};

}  // namespace brindle::cli
