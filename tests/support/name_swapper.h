// Swaps what a name refers to, a regular file or a link to another file, as fast as it can on a
// thread of its own, for tests that a check made by name cannot be raced.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "temp_folder.h"

namespace testing_support {

class NameSwapper {
 public:
  // `name` becomes an empty regular file that takes turns with a link to `linkTarget`.
  NameSwapper(const std::string& name, const std::string& linkTarget) : other_(name + ".other") {
    WriteBytes(name, {});
    std::filesystem::create_symlink(linkTarget, other_);
    thread_ = std::thread([this, name] {
      // One system call per swap, so the name changes as often as it can.
      while (!stop_) ::renameat2(AT_FDCWD, other_.c_str(), AT_FDCWD, name.c_str(), RENAME_EXCHANGE);
    });
  }
  ~NameSwapper() {
    stop_ = true;
    thread_.join();
  }
  NameSwapper(const NameSwapper&) = delete;
  NameSwapper& operator=(const NameSwapper&) = delete;

 private:
  const std::string other_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace testing_support
