// The buffers the device has been given since it was opened, in the order it plays them, each
// with how many of its bytes were decoded from the file: the rest of a buffer is the pitch
// offset, played but never read from the file. Knows which share of the bytes played so far
// came from the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessaly {

class WrittenAudio {
 public:
  // Room for the `count` buffers of the ring; nothing is allocated afterwards.
  void size(int count);
  // A new device: nothing written yet.
  void clear();
  void add(uint32_t length, int64_t decoded);
  // The decoded bytes among the first `played` bytes the device has played.
  int64_t decodedWithin(int64_t played) const;

 private:
  struct Buffer {
    int64_t start = 0;          // bytes written before it
    int64_t decodedBefore = 0;  // decoded bytes written before it
    uint32_t length = 0;
    int64_t decoded = 0;
  };
  // The most recent writes; one per ring buffer covers every buffer the device still holds.
  std::vector<Buffer> recent_;
  std::size_t next_ = 0;
  int64_t written_ = 0;
  int64_t decoded_ = 0;
};

}  // namespace tessaly
