/*
 * Tests the VOX-to-WAV converter by building each expected WAV file byte by byte and comparing
 * whole files. zq_Brindle returns 0 on success, -1 for source problems (including a source too
 * long) and -2 for an output it will not or cannot write. ConvertVoxToWav reports the same
 * outcomes as a ConvertStatus with an errno. Each test works in its own TempFolder, and the
 * fixture's source() rewrites the input before each conversion. The converter's output is also
 * checked against DecodeVoxConverterBlock and against a player's VoxStream, and the converter must
 * leave the player's shared decoder state alone.
 */
#include "vox_converter.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "temp_folder.h"
#include "vox_codec.h"
#include "vox_stream.h"

namespace brindle {
namespace {

using testing_support::NoiseBytes;
using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;
using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// Little-endian, as RIFF requires: 0x12345678 goes out as 78 56 34 12.
void PutU32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU16(Bytes& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
// Copies exactly four characters, so tag must hold at least four; no terminator is written.
void PutTag(Bytes& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// The expected file, written out field by field.
Bytes WavFile(uint32_t rate, const std::vector<int16_t>& samples) {
  // Each 16-bit mono sample takes two bytes, and one source byte in mode 0 yields two samples, so
  // data is 4 bytes per source byte.
  const auto dataSize = static_cast<uint32_t>(2 * samples.size());
  Bytes out;
  PutTag(out, "RIFF");
  // The RIFF size counts everything after its own 8 bytes: the 36 header bytes that follow plus
  // the data. For two samples it is 40, and the file is 48 bytes.
  PutU32(out, 36 + dataSize);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  // Standard PCM fmt chunk: size 16, format 1, one channel, then byte rate 2 × rate and block
  // align 2 for 16-bit mono, then 16 bits per sample.
  PutU32(out, 16);
  PutU16(out, 1);
  PutU16(out, 1);
  PutU32(out, rate);
  PutU32(out, 2 * rate);
  PutU16(out, 2);
  PutU16(out, 16);
  PutTag(out, "data");
  PutU32(out, dataSize);
  // Negative samples are stored as their two's-complement bit pattern, so -432 becomes 0xFE50.
  for (int16_t s : samples) PutU16(out, static_cast<uint16_t>(s));
  return out;
}

class ConverterTest : public ::testing::Test {
 protected:
  // Writes bytes under name and returns its path; a later call with the same name overwrites the
  // earlier file.
  std::string source(const Bytes& bytes, const std::string& name = "in.vox") {
    WriteBytes(folder.file(name), bytes);
    return folder.file(name);
  }
  TempFolder folder;
  BrindleProperties properties;
};

TEST_F(ConverterTest, WritesTheWholeFileAsTabled) {
  struct Case {
    const char* what;
    Bytes source;
    BrindleProperties properties;
    Bytes want;
  };
  // Mode 1 repeats the second sample of each byte. Mode 3 also inserts the mean of the two between
  // them, e.g. (64 + 544) / 2 = 304. pmsrkhz sets the rate in kHz, and an empty properties object
  // gives 6000.
  const Case cases[] = {
      {"empty", {}, {}, WavFile(6000, {})},
      {"one byte", {0x00}, {}, WavFile(6000, {0, 32})},
      {"worked bytes", {0x17, 0x80, 0x7F}, {}, WavFile(6000, {64, 544, 480, 528, 1360, -432})},
      {"8 kHz", {0x17}, {.pmsrkhz = 8}, WavFile(8000, {64, 544})},
      {"mode 1",
       {0x17, 0x80, 0x7F},
       {.slower = 1},
       WavFile(6000, {64, 544, 544, 480, 528, 528, 1360, -432, -432})},
      {"mode 3",
       {0x17, 0x80, 0x7F},
       {.slower = 3},
       WavFile(6000, {64, 304, 544, 544, 480, 504, 528, 528, 1360, 464, -432, -432})},
      // Silence cut and volume are the player's: the converter ignores them.
      {"no silence cut", {0x00}, {.minhigh = 100, .minlow = -100}, WavFile(6000, {0, 32})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same out.wav is reused for every case, so each conversion must overwrite it rather than
    // append.
    const std::string out = folder.file("out.wav");
    ASSERT_EQ(zq_Brindle(c.properties, source(c.source), out), 0);
    EXPECT_EQ(ReadBytes(out), c.want);
  }
}

// Sizes sit just past 4096 and 65536 and well beyond, in modes 0 and 3. The file must equal a
// single-call decode of the whole input, so any seam between the converter's read blocks would
// show as a difference.
TEST_F(ConverterTest, ChunkBoundariesDoNotShowInTheOutput) {
  for (size_t size : {size_t{4097}, size_t{64 * 1024 + 1}, size_t{200'000}}) {
    for (int slower : {0, 3}) {
      // Seeding with the size gives each size different noise.
      const Bytes bytes = NoiseBytes(size, static_cast<uint32_t>(size));
      properties.slower = static_cast<int16_t>(slower);
      const std::string out = folder.file("out.wav");
      ASSERT_EQ(zq_Brindle(properties, source(bytes), out), 0);

      // The reference decode starts from a default-constructed state, so matching output means the
      // converter starts each file from an equal state.
      VoxDecoderState state;
      // Mode 3 writes four samples per byte, the most of any mode, so 4 × size always has room;
      // the resize trims to the count actually decoded.
      std::vector<int16_t> samples(4 * size);
      samples.resize(
          DecodeVoxConverterBlock(state, bytes.data(), size, 2047, slower, samples.data()));
      EXPECT_EQ(ReadBytes(out), WavFile(6000, samples)) << size << " mode " << slower;
    }
  }
}

// A conversion must neither read nor move the state a player left behind, and the player's
// progress must not change what a conversion writes.
TEST_F(ConverterTest, PlaybackDoesNotDisturbAConversion) {
  const std::string in = source(NoiseBytes(3000, 2));
  ASSERT_EQ(zq_Brindle(properties, in, folder.file("a.wav")), 0);
  VoxStream stream(properties);
  ASSERT_EQ(stream.zq_OpenVox(in), 0);
  std::vector<int16_t> buffer(512);
  // 1000 output bytes fit the 1024-byte buffer; the read only has to move the shared state away
  // from its start.
  stream.zq_ReadVox(reinterpret_cast<intptr_t>(buffer.data()), 1000, 16);
  // Copied after playback so the checks below show whether the second conversion changed it.
  const VoxDecoderState playing = SharedVoxDecoderState();
  ASSERT_EQ(zq_Brindle(properties, in, folder.file("b.wav")), 0);
  EXPECT_EQ(ReadBytes(folder.file("a.wav")), ReadBytes(folder.file("b.wav")));
  EXPECT_EQ(SharedVoxDecoderState().predictor, playing.predictor);
  EXPECT_EQ(SharedVoxDecoderState().stepIndex, playing.stepIndex);
}

// An output path that existed before still exists afterwards, and one that did not is never
// created. The input bytes must survive every case.
TEST_F(ConverterTest, RefusesWithoutLosingAnything) {
  const Bytes original = NoiseBytes(100, 3);
  const std::string in = source(original);
  // The alias is a symlink to the input, so the converter has to see through the link to refuse
  // it.
  fs::create_symlink(in, folder.file("alias.vox"));
  fs::create_directory(folder.file("sub"));
  struct Case {
    const char* what;
    std::string in, out;
    int16_t want;
    bool outputExistsAfter;
  };
  const Case cases[] = {
      {"missing source", folder.file("missing.vox"), folder.file("a.wav"), -1, false},
      {"folder as source", folder.path().string(), folder.file("a.wav"), -1, false},
      {"missing output folder", in, folder.file("nowhere/a.wav"), -2, false},
      {"folder as output", in, folder.file("sub"), -2, true},
      {"output is the input", in, in, -2, true},
      {"output is the input by another name", in, folder.file("alias.vox"), -2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(zq_Brindle(properties, c.in, c.out), c.want);
    EXPECT_EQ(fs::exists(c.out), c.outputExistsAfter);
    EXPECT_EQ(ReadBytes(in), original);
  }
}

// Keep refuses to touch an existing output; Replace and ReplaceWhenDone overwrite it with the
// converted file.
TEST_F(ConverterTest, ExistingOutputIsKeptWhenAsked) {
  const std::string in = source({0x17});
  const std::string out = folder.file("out.wav");
  WriteBytes(out, {1, 2, 3});
  const ConvertResult kept = ConvertVoxToWav(properties, in, out, ExistingOutput::Keep);
  EXPECT_EQ(kept.status, ConvertStatus::DestinationExists);
  EXPECT_EQ(ReadBytes(out), (Bytes{1, 2, 3}));
  EXPECT_EQ(ConvertVoxToWav(properties, in, out, ExistingOutput::Replace).status,
            ConvertStatus::Done);
  EXPECT_EQ(ReadBytes(out), WavFile(6000, {64, 544}));

  // Replacing when done keeps the file's permissions and leaves no temporary file behind.
  WriteBytes(out, {1, 2, 3});
  // 0640 is set on the old file so the check below can see whether the replacement kept it.
  fs::permissions(out, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(ConvertVoxToWav(properties, in, out, ExistingOutput::ReplaceWhenDone).status,
            ConvertStatus::Done);
  EXPECT_EQ(ReadBytes(out), WavFile(6000, {64, 544}));
  EXPECT_EQ(fs::status(out).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Two entries are expected, in.vox and out.wav, so no temporary file is left next to the output.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
}

// Worked for mode 0: (4294967295 − 36) / 4 + 1 = 1073741815 bytes gives D = 4294967260 and 36 + D
// = 2^32, one past the largest 32-bit value. One byte less gives 4294967292, which fits.
TEST_F(ConverterTest, SourceTooLongForTheRiffSizesCreatesNothing) {
  struct Case {
    uint64_t length;
    int16_t slower;
    ConvertStatus want;
  };
  // 36 + D must fit 32 bits: D = 4N in mode 0, 6N in modes 1-2, 8N in mode 3.
  const Case cases[] = {
      {(0xFFFFFFFFull - 36) / 4 + 1, 0, ConvertStatus::SourceTooLong},
      {(0xFFFFFFFFull - 36) / 8 + 1, 3, ConvertStatus::SourceTooLong},
      {(0xFFFFFFFFull - 36) / 6 + 1, 1, ConvertStatus::SourceTooLong},
  };
  for (const Case& c : cases) {
    const std::string in = folder.file("huge.vox");
    // source() creates an empty huge.vox at the path in already holds, and resize_file then
    // extends it; every case reuses the same file.
    fs::resize_file(source({}, "huge.vox"), c.length);  // sparse: takes no space
    properties.slower = c.slower;
    const std::string out = folder.file("huge.wav");
    EXPECT_EQ(ConvertVoxToWav(properties, in, out, ExistingOutput::Replace).status, c.want);
    // zq_Brindle reports a too-long source as -1, like other source problems.
    EXPECT_EQ(zq_Brindle(properties, in, out), -1);
    // Checked after both calls, so neither call may leave even a header behind.
    EXPECT_FALSE(fs::exists(out));
  }
}

TEST_F(ConverterTest, FailedWriteRemovesThePartialOutput) {
  // The input would convert to 400044 bytes (4 × 100000 + 44), well above the 150000-byte limit,
  // so the write fails partway.
  const std::string in = source(NoiseBytes(100'000, 4));
  const std::string out = folder.file("out.wav");
  const std::string kept = folder.file("kept.wav");
  WriteBytes(kept, {1, 2, 3});
  // A file-size limit makes writes fail as a full disk would.
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Ignoring SIGXFSZ turns an over-limit write into an EFBIG error instead of killing the test
  // process.
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 150'000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // All three calls run under the limit. It is lifted right after them, before any check, so later
  // file writes in this process are not limited.
  const ConvertResult result = ConvertVoxToWav(properties, in, out, ExistingOutput::Replace);
  const int16_t code = zq_Brindle(properties, in, out);
  const ConvertResult replacing =
      ConvertVoxToWav(properties, in, kept, ExistingOutput::ReplaceWhenDone);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(result.status, ConvertStatus::WriteFailed);
  EXPECT_EQ(result.error, EFBIG);
  EXPECT_EQ(code, -2);
  EXPECT_FALSE(fs::exists(out));
  // A failed replacement leaves the old file as it was, and nothing beside it.
  EXPECT_EQ(replacing.status, ConvertStatus::WriteFailed);
  EXPECT_EQ(ReadBytes(kept), (Bytes{1, 2, 3}));
  // Only in.vox and kept.wav remain: neither the partial out.wav nor a temporary file from the
  // failed replacement.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
}

// The data size is 4 bytes per source byte: 1234 gives 4936 and 10 gives 40. The data offset is
// always 44 and cb is 0.
TEST_F(ConverterTest, HeaderValuesDescribeTheConversion) {
  struct Case {
    Bytes file;
    int16_t rate;
    int32_t wantRate, wantSize;
  };
  const Case cases[] = {
      {{}, 6, 6000, 0}, {NoiseBytes(1234, 1), 6, 6000, 4936}, {NoiseBytes(10, 1), 8, 8000, 40}};
  for (const Case& c : cases) {
    properties.pmsrkhz = c.rate;
    // cb and size start at -1 so a call that failed to set them would show.
    int16_t tag = 0, channels = 0, align = 0, bits = 0, cb = -1, offset = 0;
    int32_t rate = 0, avg = 0, size = -1;
    ASSERT_EQ(zq_GetWaveHeader(properties, source(c.file), tag, channels, rate, avg, align, bits,
                               cb, size, offset),
              0);
    EXPECT_EQ((std::vector<int32_t>{tag, channels, rate, avg, align, bits, cb, size, offset}),
              (std::vector<int32_t>{1, 1, c.wantRate, 2 * c.wantRate, 2, 16, 0, c.wantSize, 44}));
  }

  // A missing file leaves every value as it was.
  int16_t tag = 7, channels = 7, align = 7, bits = 7, cb = 7, offset = 7;
  int32_t rate = 7, avg = 7, size = 7;
  EXPECT_EQ(zq_GetWaveHeader(properties, folder.file("missing.vox"), tag, channels, rate, avg,
                             align, bits, cb, size, offset),
            -1);
  EXPECT_EQ((std::vector<int32_t>{tag, channels, rate, avg, align, bits, cb, size, offset}),
            std::vector<int32_t>(9, 7));
}

}  // namespace
}  // namespace brindle
