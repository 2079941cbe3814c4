/*
 * Runs the brindle decode command as a child process and checks its output and its failures. The
 * table test decodes each input twice: once through the command line, and once in-process through
 * VoxStream with matching settings, read the way the player reads it. The two results must be
 * byte-identical. The other tests check three things. Bad buffer sizes, inputs that cannot be
 * opened, and an output that is the input (by name, by hard link or through a racing swap) must
 * leave files untouched. A shrinking input, a closed pipe or a size limit must end with exit code
 * 1. Each test works in a fresh TempFolder from the DecodeTest fixture.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "brindle_runner.h"
#include "name_swapper.h"
#include "temp_folder.h"
#include "vox_stream.h"

namespace cli_test {
namespace {

using brindle::BrindleProperties;
using testing::HasSubstr;
using testing_support::NameSwapper;
using testing_support::NoiseBytes;
using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;
using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// Concatenates the parts in the order given; an empty list gives an empty vector.
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Alternating +2/-2 steps at the smallest step size: predictors stay at -2..0.
Bytes Quiet(size_t count) {
  return Bytes(count, 0x08);
}

// Result of the reference read: the PCM bytes in delivery order, and whether the silence path was
// later followed by more audio.
struct PlayerRead {
  Bytes pcm;
  bool dataAfterSilentCall = false;  // a call cut whole as silence, then more samples
};

// What the player gets from the reader: every call's samples, on past calls cut as silence.
PlayerRead ReadLikeThePlayer(const std::string& path, const BrindleProperties& properties,
                             int32_t bufferSize, int16_t volume) {
  // A fresh stream per call, opened with the properties that the command line options express. A
  // non-zero open result is recorded as a test failure without stopping the read.
  brindle::VoxStream stream(properties);
  EXPECT_EQ(stream.zq_OpenVox(path), 0);
  PlayerRead read;
  bool silentCall = false;
  Bytes buffer(static_cast<size_t>(bufferSize));
  while (stream.zq_DataRemaining() > 0) {
    // The position before the read tells apart a call cut as silence (the position moved but no
    // samples came) from a stall (nothing moved).
    const int32_t before = stream.zq_FilePosition(0, 1);
    const int16_t got =
        stream.zq_ReadVox(reinterpret_cast<intptr_t>(buffer.data()), bufferSize, volume);
    if (got > 0) {
      // The return value counts four-byte units, so got = 10 appends the first 40 bytes of the
      // buffer.
      read.pcm.insert(read.pcm.end(), buffer.begin(), buffer.begin() + 4 * got);
      // Set only if an earlier call was cut as silence; a file that ends in silence leaves it
      // false.
      read.dataAfterSilentCall |= silentCall;
    } else if (stream.zq_FilePosition(0, 1) != before) {
      silentCall = true;
    } else {
      // Neither samples nor progress: break rather than loop forever on a reader that no longer
      // advances.
      ADD_FAILURE() << "the reader stalled at " << before;
      break;
    }
  }
  return read;
}

class DecodeTest : public ::testing::Test {
 protected:
  // Every call uses the same name by default, so each case's input replaces the previous one; the
  // returned path is handed to the command.
  std::string source(const Bytes& bytes, const std::string& name = "in.vox") {
    WriteBytes(folder.file(name), bytes);
    return folder.file(name);
  }
  TempFolder folder;
};

TEST_F(DecodeTest, WritesWhatTheReaderDelivers) {
  // options drive the command line, while properties, bufferSize and volume must say the same
  // thing to the reference reader. Where the options give no buffer size or volume, 24576 and 16
  // stand for the command's defaults.
  struct Case {
    const char* what;
    Bytes vox;
    std::vector<std::string> options;
    BrindleProperties properties;
    int32_t bufferSize;
    int16_t volume;
    bool toStandardOutput;
    // True only for the case built to pass through the silence path and then resume, so the
    // fixture's own coverage is checked.
    bool expectSilentCalls;
  };
  const Case cases[] = {
      {"defaults, several reads", NoiseBytes(20000, 1), {}, {}, 24576, 16, false, false},
      {"to standard output, odd buffer size",
       NoiseBytes(5000, 2),
       {"--buffer-size", "1001"},
       {},
       1001,
       16,
       true,
       false},
      {"largest buffer, slow-down 3",
       NoiseBytes(9000, 3),
       {"--buffer-size=32768", "--slower", "3"},
       {.slower = 3},
       32768,
       16,
       false,
       false},
      {"slow-down 2, volume",
       NoiseBytes(3000, 4),
       {"--slower=2", "--volume", "5", "--buffer-size", "400"},
       {.slower = 2},
       400,
       5,
       true,
       false},
      {"extreme volume and limit",
       NoiseBytes(2000, 5),
       {"--volume=-32768", "--maxbitlevel", "16"},
       {.maxbitlevel = 16},
       24576,
       -32768,
       false,
       false},
      {"whole calls cut as silence mid-file",
       Join({Quiet(300), NoiseBytes(300, 6), Quiet(300), NoiseBytes(300, 7)}),
       {"--minhigh", "300", "--minlow", "-300", "--buffer-size", "16"},
       {.minhigh = 300, .minlow = -300},
       16,
       16,
       false,
       true},
      {"every byte cut",
       NoiseBytes(1000, 8),
       {"--minhigh=32767", "--minlow=-32768", "--buffer-size", "64"},
       {.minhigh = 32767, .minlow = -32768},
       64,
       16,
       true,
       false},
      {"empty file", {}, {}, {}, 24576, 16, true, false},
  };
  // in.vox and out.pcm are reused across cases, so only a run that rewrites out.pcm whole passes
  // the comparison.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string in = source(c.vox);
    const std::string out = folder.file("out.pcm");
    std::vector<std::string> args = {"decode"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    // '-' as the output operand sends the PCM to standard output, which the run captures in
    // run.out.
    args.insert(args.end(), {in, c.toStandardOutput ? "-" : out});

    const RunResult run = RunBrindle(args);
    // The reference read runs after the command, from the same input file, with settings matching
    // the options.
    const PlayerRead want = ReadLikeThePlayer(in, c.properties, c.bufferSize, c.volume);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // If the quiet and noisy sections stop producing a silent call followed by data, the case no
    // longer tests that path.
    EXPECT_EQ(want.dataAfterSilentCall, c.expectSilentCalls) << "the fixture no longer shows it";
    const Bytes got = c.toStandardOutput ? Bytes(run.out.begin(), run.out.end()) : ReadBytes(out);
    // Sizes are compared on their own so that a mismatch prints two numbers; the byte comparison
    // below uses EXPECT_TRUE to avoid printing whole buffers.
    EXPECT_EQ(got.size(), want.pcm.size());
    EXPECT_TRUE(got == want.pcm);
  }
}

// Sizes 0 and 3 must both exit with code 2 and name the option. o.pcm keeps its four bytes, so the
// size is checked before the output is opened.
TEST_F(DecodeTest, BufferSizeBelowFourIsAUsageErrorThatTouchesNoFile) {
  const std::string in = source(NoiseBytes(10, 9));
  const std::string out = source({'k', 'e', 'e', 'p'}, "o.pcm");
  for (const char* size : {"0", "3"}) {
    const RunResult run = RunBrindle({"decode", "--buffer-size", size, in, out});
    EXPECT_EQ(run.exitCode, 2) << size;
    EXPECT_THAT(run.err, HasSubstr("--buffer-size"));
    EXPECT_EQ(ReadBytes(out), (Bytes{'k', 'e', 'e', 'p'}));
  }
}

TEST_F(DecodeTest, InputThatCannotBeOpenedCreatesNoOutput) {
  // A directory named like an input gives an open failure other than a missing file.
  fs::create_directory(folder.file("folder.vox"));
  struct Case {
    std::string input;
    std::string reason;
  };
  const Case cases[] = {
      {folder.file("missing.vox"), "cannot open: No such file or directory"},
      {folder.file("folder.vox"), "cannot open: Is a directory"},
  };
  for (const Case& c : cases) {
    const RunResult run = RunBrindle({"decode", c.input, folder.file("o.pcm")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "brindle: " + c.input + ": " + c.reason + "\n");
    // o.pcm is created in neither case, so the output may be opened only after the input has
    // opened.
    EXPECT_FALSE(fs::exists(folder.file("o.pcm")));
  }
}

TEST_F(DecodeTest, NeverWritesOverItsInput) {
  const Bytes vox = NoiseBytes(100, 10);
  const std::string in = source(vox);
  // A second name for the same file: refusing it needs a check on file identity, not on the path
  // text.
  fs::create_hard_link(in, folder.file("hard.pcm"));
  for (const std::string& out : {in, folder.file("hard.pcm")}) {
    const RunResult run = RunBrindle({"decode", in, out});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "brindle: " + in + ": output is the input file itself\n");
  }
  // Both refusals must happen before any write reaches the input.
  EXPECT_EQ(ReadBytes(in), vox);
}

// The output name is swapped between a regular file and a link to the input while decode runs:
// whatever the timing, the input must come through unchanged.
TEST_F(DecodeTest, OutputSwappedForALinkToTheInputNeverTouchesTheInput) {
  const Bytes vox = NoiseBytes(100, 13);
  const std::string in = source(vox);
  const std::string out = folder.file("out.pcm");
  {
    // The swapper lives only inside this block, so the final read sees a settled file.
    const NameSwapper swapper(out, in);
    // Up to 150 runs, stopping as soon as the input differs. The runs' own results are not
    // checked: only a change to the input fails the test.
    for (int i = 0; i < 150 && ReadBytes(in) == vox; ++i) RunBrindle({"decode", in, out});
  }
  EXPECT_EQ(ReadBytes(in), vox);
}

TEST_F(DecodeTest, InputThatShrinksWhileReadIsAFailure) {
  // Four million input bytes give far more output than the pipe holds, so decode is still reading
  // when the input is truncated.
  const std::string in = source(NoiseBytes(4'000'000, 14));
  const std::string fifo = folder.file("out.fifo");
  // The output is a FIFO so that the test controls when decode's writes can proceed.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The test's own writer keeps the reader from seeing the end before decode has begun.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // Opening the FIFO's read end without O_NONBLOCK would wait for a writer. The flag is cleared
  // right after, so that later reads wait for data.
  ASSERT_GE(reader, 0);
  ::fcntl(reader, F_SETFL, ::fcntl(reader, F_GETFL) & ~O_NONBLOCK);
  // With a reader already open, this write-end open returns at once.
  int keepOpen = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(keepOpen, 0);

  RunResult run;
  // The command runs on its own thread because its writes block on the pipe until this thread
  // reads.
  std::thread decode([&] { run = RunBrindle({"decode", in, fifo}); });
  char chunk[65536];
  // One successful read shows that decode has opened the FIFO and is producing output.
  ASSERT_GT(::read(reader, chunk, sizeof chunk), 0);  // decode is writing, and the pipe is full
  ::close(keepOpen);
  // Cuts the input to 1000 bytes while decode is partway through; the expected message names that
  // size.
  ASSERT_EQ(::truncate(in.c_str(), 1000), 0);
  // keepOpen is gone, so end of file comes once decode closes its end. Draining until then means
  // decode is never left blocked on a full pipe.
  while (::read(reader, chunk, sizeof chunk) > 0) {
  }
  decode.join();
  ::close(reader);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.err, HasSubstr(in + ": shrank to 1000 bytes while being read"));
}

TEST_F(DecodeTest, ClosedPipeEndsQuietlyButNotSuccessfully) {
  RunOptions readerGone;
  readerGone.closeStandardOutput = true;
  // Standard output is closed before the command runs; 65536 input bytes make sure the command has
  // output to write.
  const RunResult run = RunBrindle({"decode", source(NoiseBytes(65536, 11)), "-"}, readerGone);
  // A write to a pipe with no reader must end in exit code 1 with nothing printed, not in death by
  // a signal.
  EXPECT_EQ(run.signal, 0) << "killed by a signal";
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "");
}

TEST_F(DecodeTest, FullDiskRemovesThePartialOutput) {
  const std::string in = source(NoiseBytes(20000, 12));
  RunOptions fullDisk;
  // A 10000-byte file size limit makes the write fail partway through the output of a 20000-byte
  // input.
  fullDisk.fileSizeLimit = 10000;
  const RunResult run = RunBrindle({"decode", in, folder.file("o.pcm")}, fullDisk);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "brindle: writing " + folder.file("o.pcm") +
                         " failed: File too large (partial output removed)\n");
  // The partial file must be deleted, not left behind at the limit.
  EXPECT_FALSE(fs::exists(folder.file("o.pcm")));
}

}  // namespace
}  // namespace cli_test
