/*
 * EncodeRequest writes the tag, the path's length in four bytes most significant first, and the
 * path. RequestDecoder takes bytes no faster than wanted() allows and reads the length once the
 * header is whole. Once it becomes complete or invalid it stays so.
 */
#include "running_copy_wire.h"

#include <cstdint>

namespace tessaly::platform {

std::string EncodeRequest(const std::string& file) {
  std::string request(kRequestTag);
  const auto length = static_cast<std::uint32_t>(file.size());
  // For the path "/a", the shifts 24, 16, 8 and 0 give the bytes 0, 0, 0 and 2.
  for (int shift = 24; shift >= 0; shift -= 8)
    request.push_back(static_cast<char>((length >> shift) & 0xFF));
  return request + file;
}

std::size_t RequestDecoder::wanted() const {
  if (state_ != State::kIncomplete) return 0;
  if (buffer_.size() < kRequestHeaderSize) return kRequestHeaderSize - buffer_.size();
  return kRequestHeaderSize + pathLength_ - buffer_.size();
}

RequestDecoder::State RequestDecoder::add(std::string_view bytes) {
  if (state_ != State::kIncomplete) return state_;
  if (bytes.size() > wanted()) return state_ = State::kInvalid;
  const bool hadHeader = buffer_.size() >= kRequestHeaderSize;
  buffer_.append(bytes);
  if (!hadHeader && buffer_.size() >= kRequestHeaderSize) {
    if (std::string_view(buffer_).substr(0, kRequestTag.size()) != kRequestTag)
      return state_ = State::kInvalid;
    pathLength_ = 0;
    for (std::size_t i = kRequestTag.size(); i < kRequestHeaderSize; ++i)
      pathLength_ = (pathLength_ << 8) | static_cast<unsigned char>(buffer_[i]);
    if (pathLength_ > kLongestRequestedPath) return state_ = State::kInvalid;
  }
  // A path of length 0 is complete as soon as the header is.
  if (buffer_.size() >= kRequestHeaderSize && wanted() == 0) state_ = State::kComplete;
  return state_;
}

}  // namespace tessaly::platform
