/*
 * Runs a writer thread that writes two buffers to the descriptor in the order they were filled,
 * while the caller fills the other one. One mutex and one condition variable guard the byte counts
 * per buffer, the stop flag and the first write error. A count of zero marks a buffer as free for
 * the caller.
 */
#include "background_writer.h"

#include <cerrno>

#include "posix_file.h"

namespace brindle {

BackgroundWriter::BackgroundWriter(int fd, size_t bufferBytes) : fd_(fd) {
  buffers_[0] = std::make_unique<unsigned char[]>(bufferBytes);
  buffers_[1] = std::make_unique<unsigned char[]>(bufferBytes);
  thread_ = std::thread([this] { run(); });
}

BackgroundWriter::~BackgroundWriter() { finish(); }

void* BackgroundWriter::nextBuffer() {
  std::unique_lock lock(mutex_);
  // The caller may reuse a buffer only after the writer thread has set its count back to zero.
  changed_.wait(lock, [&] { return pending_[fill_] == 0; });
  return buffers_[fill_].get();
}

bool BackgroundWriter::submit(size_t bytes) {
  std::unique_lock lock(mutex_);
  if (error_ != 0) {
    errno = error_;
    return false;
  }
  // A zero-byte submit hands nothing over and leaves fill_ where it is, so the caller and the
  // writer stay on the same turn.
  if (bytes == 0) return true;
  pending_[fill_] = bytes;
  fill_ = 1 - fill_;
  changed_.notify_all();
  return true;
}

bool BackgroundWriter::finish() {
  {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    changed_.notify_all();
  }
  if (thread_.joinable()) thread_.join();
  if (error_ != 0) errno = error_;
  return error_ == 0;
}

void BackgroundWriter::run() {
  int write = 0;  // buffers are written in the order they were filled
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return pending_[write] != 0 || stopping_; });
    // After stopping_ is set, buffers already submitted are still written; the thread returns only
    // when the next buffer in turn is empty.
    if (pending_[write] == 0) return;  // stopping, and nothing left
    const size_t bytes = pending_[write];
    bool written = true;
    if (error_ == 0) {
      // The lock is released during the write so that the caller can fill the other buffer
      // meanwhile. Once a write has failed, later buffers are only marked done, so nextBuffer
      // never waits for ever.
      lock.unlock();
      written = WriteFully(fd_, buffers_[write].get(), bytes);
      const int error = errno;
      lock.lock();
      if (!written) error_ = error;
    }
    pending_[write] = 0;
    write = 1 - write;
    changed_.notify_all();
  }
}

}  // namespace brindle
