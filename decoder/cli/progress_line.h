// The one-line progress display of a long batch on a terminal, rewritten in place with \r and
// cleared at the end. On anything but a terminal it shows nothing; error lines pass through.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string_view>

namespace brindle::cli {

class ProgressLine {
 public:
  // Shows progress on `fd` only when it is a terminal.
  ProgressLine(int fd, size_t totalFiles);
  ~ProgressLine() { finish(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Any thread.
  void fileDone(uint64_t sourceBytes);
  void printError(std::string_view message);  // a whole line, prefixed with the tool's name

  // The thread that waits for the batch: redraws once the batch has run for a while.
  void refresh();
  void finish();

 private:
  void clearLocked();
  void writeLocked(std::string_view text) const;

  const int fd_;
  const bool enabled_;
  const size_t totalFiles_;
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::atomic<size_t> filesDone_{0};
  std::atomic<uint64_t> bytesDone_{0};
  std::mutex mutex_;
  bool shown_ = false;
};

}  // namespace brindle::cli
