/*
 * Checks the framing of requests between starts of the player. EncodeRequest writes a tag, a
 * four-byte length and the path, and RequestDecoder takes them back piece by piece while reporting
 * through wanted() how many bytes it still needs. Decode feeds the decoder as a socket reader
 * would, in chunks no larger than it asks for, so it is never handed bytes past the end of a
 * request.
 */
#include "running_copy_wire.h"

#include <gtest/gtest.h>

namespace tessaly::platform {
namespace {

using State = RequestDecoder::State;

// Feeds `bytes` as the running copy reads them: never more than the decoder wants.
RequestDecoder Decode(const std::string& bytes, size_t chunk) {
  RequestDecoder decoder;
  size_t at = 0;
  // The loop stops when the decoder wants nothing more, whether complete or refused, or when the
  // input runs out. Input that runs out first leaves the decoder in kIncomplete.
  while (decoder.wanted() > 0 && at < bytes.size()) {
    const size_t size = std::min({chunk, decoder.wanted(), bytes.size() - at});
    decoder.add(std::string_view(bytes).substr(at, size));
    at += size;
  }
  return decoder;
}

TEST(RunningCopyWireTest, PathsArriveByteForByteInAnyChunks) {
  const std::string paths[] = {"", "/srv/a call.vox", "/srv/two\nlines\r\n\xC3\xBC.vox",
                               std::string(kLongestRequestedPath, 'p')};
  for (const std::string& path : paths) {
    // Chunks of 1 split the tag and length byte by byte, 7 cuts across field edges, and 1 MiB is
    // capped by wanted(), so each field arrives in one add.
    for (const size_t chunk : {size_t{1}, size_t{7}, size_t{1} << 20}) {
      const RequestDecoder decoder = Decode(EncodeRequest(path), chunk);
      ASSERT_EQ(decoder.state(), State::kComplete) << path.size() << " in chunks of " << chunk;
      EXPECT_EQ(decoder.file(), path);
      EXPECT_EQ(decoder.wanted(), 0u);
    }
  }
}

// An oversized length must be refused from the header alone, before any path bytes arrive.
TEST(RunningCopyWireTest, ForeignOrOversizedRequestsAreRefusedBeforeTheirPathIsRead) {
  const std::string tag(kRequestTag);
  struct Case {
    const char* what;
    std::string bytes;
    State state;
  };
  const Case cases[] = {
      {"another program's talk", "GET / HTTP/1.1\r\nHost: x\r\n\r\n", State::kInvalid},
      {"a path longer than any", tag + std::string("\x00\x01\x00\x01", 4), State::kInvalid},
      {"a header cut short", tag.substr(0, 5), State::kIncomplete},
      {"a path cut short", tag + std::string("\0\0\0\x09", 4) + "/srv", State::kIncomplete},
  };
  for (const Case& c : cases) {
    const RequestDecoder decoder = Decode(c.bytes, 1);
    EXPECT_EQ(decoder.state(), c.state) << c.what;
  }
  RequestDecoder tooMuch;
  // A single add carrying more bytes than are wanted is refused, so the decoder never reads into a
  // following request.
  EXPECT_EQ(tooMuch.add(EncodeRequest("/a") + "more"), State::kInvalid) << "more than wanted";
  RequestDecoder refused;
  ASSERT_EQ(refused.add(tag + std::string("\xFF\xFF\xFF\xFF", 4)), State::kInvalid);
  // kInvalid persists: a later add, even an empty one, does not reset it.
  EXPECT_EQ(refused.add(""), State::kInvalid) << "a refused request stays refused";
}

}  // namespace
}  // namespace tessaly::platform
