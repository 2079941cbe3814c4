/*
 * Draws a progress line on a terminal while worker threads report finished files. The counters are
 * atomics updated without the lock. The mutex orders every write, so an error line first erases a
 * shown progress line and then appears on a line of its own. shown_ records whether the terminal
 * holds a progress line now.
 */
#include "progress_line.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "diagnostics.h"

namespace brindle::cli {
namespace {

// A batch that ends sooner never shows a progress line at all.
constexpr auto kShowAfter = std::chrono::milliseconds(500);

}  // namespace

ProgressLine::ProgressLine(int fd, size_t totalFiles)
    : fd_(fd), enabled_(::isatty(fd) == 1), totalFiles_(totalFiles) {}

void ProgressLine::fileDone(uint64_t sourceBytes) {
  bytesDone_ += sourceBytes;
  ++filesDone_;
}

void ProgressLine::printError(std::string_view message) {
  std::lock_guard lock(mutex_);
  clearLocked();
  writeLocked(ErrorLine(message));
}

void ProgressLine::refresh() {
  if (!enabled_) return;
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
  if (elapsed < kShowAfter) return;
  const double megabytes = static_cast<double>(bytesDone_.load()) / 1e6;
  char line[128];
  // \r returns to the start of the line and ESC[K erases what a longer earlier line left. Example:
  // 12.5 MB after 2.5 s shows as 12.5 MB, 5.0 MB/s.
  std::snprintf(line, sizeof(line), "\r%zu/%zu files, %.1f MB, %.1f MB/s\033[K", filesDone_.load(),
                totalFiles_, megabytes, megabytes / elapsed.count());
  std::lock_guard lock(mutex_);
  writeLocked(line);
  shown_ = true;
}

void ProgressLine::finish() {
  std::lock_guard lock(mutex_);
  clearLocked();
}

void ProgressLine::clearLocked() {
  if (!shown_) return;
  writeLocked("\r\033[K");
  shown_ = false;
}

void ProgressLine::writeLocked(std::string_view text) const {
  // Best effort: a terminal that cannot take a status line must not fail the batch.
  while (!text.empty()) {
    const ssize_t put = ::write(fd_, text.data(), text.size());
    if (put < 0 && errno == EINTR) continue;
    // A write of zero bytes or an error other than EINTR ends the attempt without a report.
    if (put <= 0) return;
    text.remove_prefix(static_cast<size_t>(put));
  }
}

}  // namespace brindle::cli
