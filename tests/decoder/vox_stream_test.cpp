/*
 * Tests VoxStream, the player-side reader that decodes a VOX file into a caller's buffer given as
 * an address and a byte size. zq_ReadVox returns the number of 4-byte units written, two 16-bit
 * samples each, while zq_FilePosition, zq_DataRemaining and zq_FileSz speak in bytes of the
 * source. All streams share one decoder state, reached through SharedVoxDecoderState, which the
 * fixture resets before each test and which closing a stream resets too. GuardedBuffer surrounds
 * each destination with sentinel bytes, so a read that writes past what it reports is caught.
 */
#include "vox_stream.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <vector>

#include "temp_folder.h"
#include "vox_converter.h"

namespace brindle {
namespace {

using testing_support::NoiseBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;
using Samples = std::vector<int16_t>;

constexpr uint8_t kSentinel = 0xA5;

// A caller's buffer with sentinel bytes around it, to see that a read stays inside.
struct GuardedBuffer {
  // kGuard sentinel bytes come before and after the size bytes handed to the reader, so bytes
  // holds size + 128 in all.
  explicit GuardedBuffer(size_t size) : bytes(size + 2 * kGuard, kSentinel), size(size) {}
  intptr_t address() { return reinterpret_cast<intptr_t>(bytes.data() + kGuard); }
  // result counts 4-byte units, so this copies 2 × result samples, 4 × result bytes, from the
  // start of the buffer proper.
  Samples samples(int result) const {
    Samples out(static_cast<size_t>(2 * result));
    std::memcpy(out.data(), bytes.data() + kGuard, out.size() * 2);
    return out;
  }
  // Bytes outside [0, filled) of the buffer proper that were touched.
  bool untouchedBeyond(size_t filled) const {
    for (size_t i = 0; i < bytes.size(); ++i) {
      // Index i of bytes is i − kGuard in the caller's buffer; only its first filled bytes may
      // differ from the sentinel.
      const bool inside = i >= kGuard && i < kGuard + filled;
      if (!inside && bytes[i] != kSentinel) return false;
    }
    return true;
  }
  static constexpr size_t kGuard = 64;
  std::vector<uint8_t> bytes;
  size_t size;
};

class VoxStreamTest : public ::testing::Test {
 protected:
  // The decoder state is process-wide, so without this reset one test's leftovers would change the
  // next test's samples.
  void SetUp() override { ResetVoxDecoder(SharedVoxDecoderState()); }
  std::string fileWith(const std::vector<uint8_t>& bytes, const std::string& name = "in.vox") {
    const std::string path = folder.file(name);
    WriteBytes(path, bytes);
    return path;
  }
  TempFolder folder;
  BrindleProperties properties;
};

TEST_F(VoxStreamTest, ReadsAsTabled) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    BrindleProperties properties;
    int32_t bufferSize;
    int wantResult;
    Samples wantSamples;  // empty: not checked beyond the count
    int32_t wantPosition;
  };
  // In mode 2 each source byte gives three samples and a 400-byte buffer holds 200. The 1000-byte
  // file ends at position 67, while the 100-byte file ends at 100.
  const std::vector<uint8_t> thousand = NoiseBytes(1000, 1);
  const std::vector<uint8_t> hundred = NoiseBytes(100, 1);
  // Sizes below 4 and negative sizes read nothing, and a remainder below 4 is dropped: 11 bytes
  // hold two units. Sizes above 32768 are cut to 32768 bytes, or 8192 units. In the silence case
  // three source bytes are consumed but only two units written. In modes 1 and 2 the 8-byte cap
  // splits the second byte's samples: 64, 304 or 544, 544, then 480.
  const Case cases[] = {
      {"size 3 reads nothing", {0x17, 0x80}, {}, 3, 0, {}, 0},
      {"size 4 decodes one byte", {0x17, 0x80}, {}, 4, 1, {64, 544}, 1},
      {"a remainder below 4 is ignored", {0x17, 0x80, 0x7F}, {}, 11, 2, {64, 544, 480, 528}, 2},
      {"short file", NoiseBytes(10, 3), {}, 32768, 10, {}, 10},
      {"slow-down steps back", thousand, {.slower = 2}, 400, 100, {}, 67},
      {"no step back near the end", hundred, {.slower = 2}, 400, 100, {}, 100},
      {"silence cut",
       {0x00, 0x00, 0x77},
       {.minhigh = 3, .minlow = -3},
       12,
       2,
       {64, 96, 576, 1584},
       3},
      {"mode 2", {0x17, 0x80}, {.slower = 2}, 8, 2, {64, 304, 544, 480}, 2},
      {"mode 1 past the cap", {0x17, 0x80}, {.slower = 1}, 8, 2, {64, 544, 544, 480}, 2},
      {"above 32768 reads 8192 bytes", NoiseBytes(9000, 4), {}, 40000, 8192, {}, 8192},
      {"negative size reads nothing", {0x17}, {}, -4, 0, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset again for each case, since each decodes its own file from the start.
    ResetVoxDecoder(SharedVoxDecoderState());
    properties = c.properties;
    VoxStream stream(properties);
    ASSERT_EQ(stream.zq_OpenVox(fileWith(c.file)), 0);
    // A negative size gets an empty buffer proper; only the guard bytes exist, and they must stay
    // untouched.
    GuardedBuffer buffer(c.bufferSize > 0 ? static_cast<size_t>(c.bufferSize) : 0);
    const int result = stream.zq_ReadVox(buffer.address(), c.bufferSize, 16);
    EXPECT_EQ(result, c.wantResult);
    if (!c.wantSamples.empty()) {
      EXPECT_EQ(buffer.samples(result), c.wantSamples);
    }
    EXPECT_TRUE(buffer.untouchedBeyond(static_cast<size_t>(4 * result)));
    // Offset 0 from origin 1 moves nothing and returns the current position.
    EXPECT_EQ(stream.zq_FilePosition(0, 1), c.wantPosition);
  }
}

TEST_F(VoxStreamTest, SilenceCutLeavesTheDecoderWhereTheLastByteDid) {
  VoxStream stream(properties);
  // Changed after the stream was built; the stream reads the properties at every call, so the cut
  // still applies.
  properties.minhigh = 3;
  properties.minlow = -3;
  ASSERT_EQ(stream.zq_OpenVox(fileWith({0x00, 0x00, 0x77})), 0);
  GuardedBuffer buffer(12);
  EXPECT_EQ(stream.zq_ReadVox(buffer.address(), 12, 16), 2);
  // The shared state is where decoding the last consumed byte left it, whether or not that byte's
  // samples were written.
  EXPECT_EQ(SharedVoxDecoderState().predictor, 99);
  EXPECT_EQ(SharedVoxDecoderState().stepIndex, 16);
}

TEST_F(VoxStreamTest, EndOfFileLeavesEverythingAsItWas) {
  VoxStream stream(properties);
  ASSERT_EQ(stream.zq_OpenVox(fileWith(NoiseBytes(10, 3))), 0);
  GuardedBuffer buffer(32768);
  ASSERT_EQ(stream.zq_ReadVox(buffer.address(), 32768, 16), 10);
  const VoxDecoderState before = SharedVoxDecoderState();
  GuardedBuffer again(64);
  // A read at the end returns 0 and writes nothing; the decoder and the position at 10 stay as
  // they were.
  EXPECT_EQ(stream.zq_ReadVox(again.address(), 64, 16), 0);
  EXPECT_TRUE(again.untouchedBeyond(0));
  EXPECT_EQ(SharedVoxDecoderState().predictor, before.predictor);
  EXPECT_EQ(stream.zq_FilePosition(0, 1), 10);
}

TEST_F(VoxStreamTest, MovesThePositionAsTabled) {
  struct Case {
    int32_t offset;
    int16_t origin;
    int32_t want;
    int32_t positionAfter;
  };
  // Origin 0 counts from the start, 1 from the current position and 2 from the end. A result below
  // zero, e.g. 40 − 41 = −1, or an origin above 2 returns -3 and leaves the position at 40.
  // Seeking past the end is allowed: 100 + 10 gives 110.
  const Case cases[] = {
      {-1, 0, -3, 40},  {0, 2, 100, 100}, {10, 2, 110, 110}, {-10, 1, 30, 30},
      {-41, 1, -3, 40}, {5, 3, -3, 40},   {0, 1, 40, 40},    {7, 0, 7, 7},
  };
  VoxStream stream(properties);
  ASSERT_EQ(stream.zq_OpenVox(fileWith(NoiseBytes(100, 5))), 0);
  for (const Case& c : cases) {
    // Each case starts from position 40, set from the start.
    ASSERT_EQ(stream.zq_FilePosition(40, 0), 40);
    EXPECT_EQ(stream.zq_FilePosition(c.offset, c.origin), c.want) << c.offset << "/" << c.origin;
    EXPECT_EQ(stream.zq_FilePosition(0, 1), c.positionAfter);
    // Remaining is size minus position, so it goes negative past the end: 100 − 110 = −10.
    EXPECT_EQ(stream.zq_DataRemaining(), 100 - c.positionAfter);
  }
  stream.zq_FilePosition(0, 2);
  GuardedBuffer buffer(64);
  EXPECT_EQ(stream.zq_ReadVox(buffer.address(), 64, 16), 0);
  stream.zq_FilePosition(10, 2);
  EXPECT_EQ(stream.zq_DataRemaining(), -10);
  EXPECT_EQ(stream.zq_ReadVox(buffer.address(), 64, 16), 0);
  EXPECT_EQ(stream.zq_FileSz(), 100);
}

// With no file open every call answers -2 and writes nothing; closing twice is harmless and
// returns 0.
TEST_F(VoxStreamTest, ClosedStreamAnswersNoFileOpen) {
  VoxStream stream(properties);
  GuardedBuffer buffer(16);
  auto expectClosed = [&] {
    EXPECT_EQ(stream.zq_ReadVox(buffer.address(), 16, 16), -2);
    EXPECT_EQ(stream.zq_DataRemaining(), -2);
    EXPECT_EQ(stream.zq_FilePosition(0, 1), -2);
    EXPECT_EQ(stream.zq_FileSz(), -2);
    EXPECT_TRUE(buffer.untouchedBeyond(0));
  };
  expectClosed();
  EXPECT_EQ(stream.zq_CloseVox(), 0);
  EXPECT_EQ(stream.zq_CloseVox(), 0);

  ASSERT_EQ(stream.zq_OpenVox(fileWith({1, 2, 3})), 0);
  EXPECT_EQ(stream.zq_FileSz(), 3);
  // A failed open closes what was open before.
  EXPECT_EQ(stream.zq_OpenVox(folder.file("missing.vox")), -1);
  expectClosed();
}

TEST_F(VoxStreamTest, OpensOnlyRegularFiles) {
  const std::string fifo = folder.file("pipe.vox");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  VoxStream stream(properties);
  EXPECT_EQ(stream.zq_OpenVox(folder.path().string()), -1);  // a folder
  EXPECT_EQ(stream.zq_OpenVox(fifo), -1);                    // must not wait for a writer
  EXPECT_EQ(stream.zq_OpenVox(folder.file("missing.vox")), -1);
  EXPECT_EQ(stream.zq_OpenVox(fileWith({})), 0);  // empty is a file like any other
  // An empty file has 0 bytes remaining, so the read below returns 0 at once.
  EXPECT_EQ(stream.zq_DataRemaining(), 0);
  GuardedBuffer buffer(16);
  EXPECT_EQ(stream.zq_ReadVox(buffer.address(), 16, 16), 0);
}

// Opening while no file is open and moving the position keep the shared state. Reopening a stream
// that has a file open, or destroying a stream, resets it to predictor -2 and stepIndex 0.
TEST_F(VoxStreamTest, DecoderStateIsSharedAndResetOnlyByClosing) {
  const std::string path = fileWith({0x77, 0x77, 0x77, 0x77});
  VoxStream first(properties), second(properties);
  GuardedBuffer buffer(8);
  ASSERT_EQ(first.zq_OpenVox(path), 0);
  ASSERT_EQ(first.zq_ReadVox(buffer.address(), 8, 16), 2);
  const VoxDecoderState afterFirst = SharedVoxDecoderState();
  // -2 is the reset predictor, as checked further down, so this shows that the read moved the
  // state.
  EXPECT_NE(afterFirst.predictor, -2);

  // Opening while nothing is open, and moving the position, keep the state.
  ASSERT_EQ(second.zq_OpenVox(path), 0);
  second.zq_FilePosition(0, 0);
  EXPECT_EQ(SharedVoxDecoderState().predictor, afterFirst.predictor);
  // Rewound to the start, the second stream decodes the same bytes as the first, but from the
  // state the first left.
  ASSERT_EQ(second.zq_ReadVox(buffer.address(), 8, 16), 2);
  Samples continued = buffer.samples(2);

  // The second stream went on from where the first left the decoder, not from the reset state.
  ResetVoxDecoder(SharedVoxDecoderState());
  first.zq_FilePosition(0, 0);
  first.zq_ReadVox(buffer.address(), 8, 16);
  EXPECT_NE(buffer.samples(2), continued);

  // Reopening closes first, and closing resets.
  ASSERT_EQ(first.zq_OpenVox(path), 0);
  EXPECT_EQ(SharedVoxDecoderState().predictor, -2);
  first.zq_ReadVox(buffer.address(), 8, 16);
  { VoxStream destroyed(properties); }
  EXPECT_EQ(SharedVoxDecoderState().predictor, -2);
  EXPECT_EQ(SharedVoxDecoderState().stepIndex, 0);
}

TEST_F(VoxStreamTest, PropertiesAreReadAtEveryCall) {
  VoxStream stream(properties);
  ASSERT_EQ(stream.zq_OpenVox(fileWith(std::vector<uint8_t>(64, 0x00))), 0);
  GuardedBuffer buffer(128);
  // In mode 0 each source byte fills one 4-byte unit, so this read consumes bytes 0–3 and the
  // next, though silent, consumes bytes 4–7.
  EXPECT_EQ(stream.zq_ReadVox(buffer.address(), 16, 16), 4);
  properties.minhigh = 30000;  // every byte from here on is silent
  EXPECT_EQ(stream.zq_ReadVox(buffer.address(), 16, 16), 0);
  EXPECT_EQ(stream.zq_FilePosition(0, 1), 8);  // silent, yet the file moved on
  properties.minhigh = 0;
  properties.slower = 1;
  EXPECT_EQ(stream.zq_ReadVox(buffer.address(), 16, 16), 4);
  EXPECT_EQ(stream.zq_FilePosition(0, 1), 11);  // 4 read; 3 inserted, so 1 stepped back
}

// What a player hears, read buffer by buffer, is what the converter writes for the same file.
TEST_F(VoxStreamTest, ReaderAndConverterAgree) {
  // 50001 bytes is odd, so the last buffer comes back partly filled.
  const std::vector<uint8_t> source = NoiseBytes(50'001, 9);
  const std::string in = fileWith(source);
  const std::string out = folder.file("out.wav");
  ASSERT_EQ(zq_Brindle(properties, in, out), 0);
  const std::vector<uint8_t> wav = testing_support::ReadBytes(out);

  VoxStream stream(properties);
  ASSERT_EQ(stream.zq_OpenVox(in), 0);
  std::vector<uint8_t> heard;
  // 24576 is a multiple of 4, so every unit fits whole in each read.
  std::vector<uint8_t> buffer(24576);
  // The loop ends when remaining reaches 0; the ASSERT_GT stops a read returning 0 from looping
  // forever.
  while (stream.zq_DataRemaining() > 0) {
    const int result = stream.zq_ReadVox(reinterpret_cast<intptr_t>(buffer.data()), 24576, 16);
    ASSERT_GT(result, 0);
    heard.insert(heard.end(), buffer.begin(), buffer.begin() + 4 * result);
  }
  // The converter's file is the 44-byte header followed by exactly the bytes heard.
  ASSERT_EQ(wav.size(), 44 + heard.size());
  EXPECT_TRUE(std::equal(heard.begin(), heard.end(), wav.begin() + 44));
}

}  // namespace
}  // namespace brindle
