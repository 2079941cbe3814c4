// Writes a file's blocks on a thread of its own while the caller produces the next block, so
// that decoding and writing overlap. Two buffers take turns: the caller fills one while the
// other is being written.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>

namespace brindle {

class BackgroundWriter {
 public:
  BackgroundWriter(int fd, size_t bufferBytes);
  ~BackgroundWriter();  // waits for the writes handed over so far
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  // The buffer to fill next; waits while the writer still holds it.
  void* nextBuffer();
  // Hands the filled buffer over. False once a write has failed (errno tells why).
  bool submit(size_t bytes);
  // Waits for every write. False if any failed (errno tells why).
  bool finish();

 private:
  void run();

  const int fd_;
  std::unique_ptr<unsigned char[]> buffers_[2];
  int fill_ = 0;            // the caller's buffer
  size_t pending_[2] = {};  // bytes waiting to be written, per buffer
  bool stopping_ = false;
  int error_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread thread_;
};

}  // namespace brindle
