#include "written_audio.h"

#include <algorithm>

namespace tessaly {

void WrittenAudio::size(int count) {
  recent_.assign(static_cast<size_t>(std::max(count, 1)), {});
  clear();
}

void WrittenAudio::clear() {
  std::fill(recent_.begin(), recent_.end(), Buffer{});
  next_ = 0;
  written_ = decoded_ = 0;
}

void WrittenAudio::add(uint32_t length, int64_t decoded) {
  if (recent_.empty()) return;
  decoded = std::clamp<int64_t>(decoded, 0, length);
  recent_[next_] = {written_, decoded_, length, decoded};
  next_ = (next_ + 1) % recent_.size();
  written_ += length;
  decoded_ += decoded;
}

int64_t WrittenAudio::decodedWithin(int64_t played) const {
  if (played >= written_) return decoded_;
  // The oldest buffer still in the device holds the play position, as every older one is done.
  int64_t heard = 0;
  for (const Buffer& buffer : recent_) {
    if (buffer.length == 0 || played < buffer.start) continue;
    heard = std::max(heard, buffer.decodedBefore + std::min(played - buffer.start, buffer.decoded));
  }
  return heard;
}

}  // namespace tessaly
