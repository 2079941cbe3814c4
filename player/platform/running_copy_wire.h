// What a later start says to the running copy: a fixed tag, the length of the file's path in
// four bytes (most significant first) and the path's bytes as they are, so a path with blanks,
// line feeds or any other bytes arrives unchanged. The running copy answers kTakenAnswer once it
// has the whole request.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tessaly::platform {

inline constexpr std::string_view kRequestTag = "tessaly-open\n";
inline constexpr std::size_t kRequestHeaderSize = kRequestTag.size() + 4;
// Far beyond any path the system accepts; a request that claims more is not ours.
inline constexpr std::size_t kLongestRequestedPath = 64 * 1024;
inline constexpr std::string_view kTakenAnswer = "taken\n";

std::string EncodeRequest(const std::string& file);

// Takes a request in as its bytes arrive, never holding more than one request's worth.
class RequestDecoder {
 public:
  enum class State { kIncomplete, kComplete, kInvalid };

  // How many more bytes the request needs; 0 once it is complete or invalid.
  std::size_t wanted() const;
  // Adds at most wanted() bytes.
  State add(std::string_view bytes);
  State state() const { return state_; }
  // The path, once complete.
  std::string file() const { return buffer_.substr(kRequestHeaderSize); }

 private:
  std::string buffer_;
  std::size_t pathLength_ = 0;
  State state_ = State::kIncomplete;
};

}  // namespace tessaly::platform
