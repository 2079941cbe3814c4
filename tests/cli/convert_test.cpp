/*
 * Black-box tests of the brindle tool's convert command, run as a child process through RunBrindle
 * in a fresh temporary folder. Each expected WAV, apart from one fixed byte table, comes from the
 * converter library run directly on the same bytes. The tests cover output naming, overwrite
 * rules, batches and threads, refusals, and failures of the disk or the pipe.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "brindle_runner.h"
#include "sparse_file.h"
#include "temp_folder.h"
#include "vox_converter.h"

namespace cli_test {
namespace {

using brindle::BrindleProperties;
using testing::HasSubstr;
using testing_support::NoiseBytes;
using testing_support::ReadBytes;
using testing_support::SparseFile;
using testing_support::TempFolder;
using testing_support::WriteBytes;
using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// Counts newline characters, so a last line without one is not counted.
size_t LineCount(const std::string& text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

class ConvertTest : public ::testing::Test {
 protected:
  // Creates any parent folders first, so names such as "in/0.vox" work, and returns the full path.
  std::string source(const std::string& name, const Bytes& bytes) {
    fs::create_directories(fs::path(folder.file(name)).parent_path());
    WriteBytes(folder.file(name), bytes);
    return folder.file(name);
  }

  // What the control's own conversion writes for these bytes.
  static Bytes ExpectedWav(const Bytes& vox, const BrindleProperties& properties = {}) {
    // A scratch folder of its own keeps these files apart from the command's outputs. EXPECT_EQ is
    // used rather than ASSERT_EQ, which cannot be used in a function that returns a value.
    TempFolder scratch;
    WriteBytes(scratch.file("in.vox"), vox);
    EXPECT_EQ(brindle::zq_Brindle(properties, scratch.file("in.vox"), scratch.file("out.wav")), 0);
    return ReadBytes(scratch.file("out.wav"));
  }

  TempFolder folder;
};

TEST_F(ConvertTest, WritesTheKnownFileExactly) {
  // With no -o the output goes beside the input with .wav in place of .vox. A successful run
  // prints nothing on either stream.
  const std::string in = source("worked.vox", {0x17, 0x80, 0x7F});
  const RunResult run = RunBrindle({"convert", in});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  // These fixed bytes, unlike ExpectedWav, would catch a change made in the library and the tool
  // alike.
  const Bytes want = {'R',  'I',  'F',  'F',  48,   0,    0,    0,   'W',  'A',  'V',  'E',
                      'f',  'm',  't',  ' ',  16,   0,    0,    0,   1,    0,    1,    0,
                      0x70, 0x17, 0,    0,    0xE0, 0x2E, 0,    0,   2,    0,    16,   0,
                      'd',  'a',  't',  'a',  12,   0,    0,    0,   0x40, 0x00, 0x20, 0x02,
                      0xE0, 0x01, 0x10, 0x02, 0x50, 0x05, 0x50, 0xFE};
  EXPECT_EQ(ReadBytes(folder.file("worked.wav")), want);
}

TEST_F(ConvertTest, PropertyOptionsReachTheConverter) {
  struct Case {
    std::vector<std::string> options;
    BrindleProperties properties;
  };
  // Options come in both the spaced and the "=" forms, in any order. The third case expects
  // "--rate=6" to give the same output as the default properties.
  const Case cases[] = {
      {{}, {}},
      {{"--rate", "8"}, {.pmsrkhz = 8}},
      {{"--rate=6", "--slower=1"}, {.slower = 1}},
      {{"--slower", "3", "--maxbitlevel", "16"}, {.maxbitlevel = 16, .slower = 3}},
      {{"--maxbitlevel=1", "--slower", "2", "--rate", "8"},
       {.pmsrkhz = 8, .maxbitlevel = 1, .slower = 2}},
  };
  const Bytes vox = NoiseBytes(700, 7);
  const std::string in = source("noise.vox", vox);
  int n = 0;
  for (const Case& c : cases) {
    // Each case has its own output file, so a file left by an earlier case cannot make a later one
    // pass.
    const std::string out = folder.file("out" + std::to_string(n++) + ".wav");
    std::vector<std::string> args = {"convert"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), {"-o", out, in});
    const RunResult run = RunBrindle(args);
    ASSERT_EQ(run.exitCode, 0) << testing::PrintToString(c.options) << run.err;
    EXPECT_EQ(ReadBytes(out), ExpectedWav(vox, c.properties)) << testing::PrintToString(c.options);
  }
}

TEST_F(ConvertTest, ConvertsSeveralInputsIntoAFolderInParallel) {
  // Empty, one byte, and noise of several chunks: each file keeps its own decoder state.
  const std::vector<Bytes> sources = {
      {}, {0x00}, NoiseBytes(5000, 1), NoiseBytes(140000, 2), NoiseBytes(3, 3)};
  // Three threads for five inputs, one of them empty and one of a single byte.
  std::vector<std::string> args = {"convert", "-j", "3", "-o", folder.file("out")};
  for (size_t i = 0; i < sources.size(); ++i)
    args.push_back(source("in/" + std::to_string(i) + ".vox", sources[i]));
  fs::create_directory(folder.file("out"));

  const RunResult run = RunBrindle(args);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "") << "no progress line when standard error is not a terminal";
  for (size_t i = 0; i < sources.size(); ++i) {
    EXPECT_EQ(ReadBytes(folder.file("out/" + std::to_string(i) + ".wav")), ExpectedWav(sources[i]))
        << i;
  }
}

// The last extension is replaced whatever its case or length; a name with none, or one starting
// with a dot, gets .wav appended.
TEST_F(ConvertTest, PutsEachOutputBesideItsInput) {
  struct Case {
    std::string input;
    std::string output;
  };
  const Case cases[] = {
      {"call.vox", "call.wav"},     {"noext", "noext.wav"},     {"a.b.VOX", "a.b.wav"},
      {"sub/msg.v", "sub/msg.wav"}, {".hidden", ".hidden.wav"},
  };
  std::vector<std::string> args = {"convert"};
  for (const Case& c : cases) {
    source(c.input, {0x12, 0x34});
    args.push_back(c.input);
  }
  // The inputs are relative names, so they are resolved from the working folder.
  RunOptions inFolder;
  inFolder.workingFolder = folder.path().string();
  const RunResult run = RunBrindle(args, inFolder);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  for (const Case& c : cases)
    EXPECT_EQ(ReadBytes(folder.file(c.output)), ExpectedWav({0x12, 0x34})) << c.input;
}

TEST_F(ConvertTest, OverwritesOnlyWithForce) {
  const std::string in = source("a.vox", {0x17, 0x80});
  const Bytes old = {'o', 'l', 'd'};
  WriteBytes(folder.file("a.wav"), old);

  // Without -f an existing output is an error for that input, exit code 1, and the old bytes stay.
  const RunResult kept = RunBrindle({"convert", in});
  EXPECT_EQ(kept.exitCode, 1);
  EXPECT_THAT(kept.err,
              HasSubstr("a.vox: output " + folder.file("a.wav") + " exists (use -f to overwrite)"));
  EXPECT_EQ(ReadBytes(folder.file("a.wav")), old);

  const RunResult forced = RunBrindle({"convert", "-f", in});
  EXPECT_EQ(forced.exitCode, 0) << forced.err;
  EXPECT_EQ(ReadBytes(folder.file("a.wav")), ExpectedWav({0x17, 0x80}));
}

TEST_F(ConvertTest, ReportsEachFailedInputAndConvertsTheOthers) {
  const std::string first = source("first.vox", NoiseBytes(900, 4));
  const std::string last = source("last.vox", NoiseBytes(40, 5));
  fs::create_directory(folder.file("folder.vox"));
  // Two threads over four inputs; the missing and the folder input each give exactly one error
  // line.
  const RunResult run = RunBrindle(
      {"convert", "-j", "2", first, folder.file("missing.vox"), folder.file("folder.vox"), last});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(LineCount(run.err), 2u) << run.err;
  EXPECT_THAT(run.err, HasSubstr("missing.vox: cannot read: No such file or directory\n"));
  EXPECT_THAT(run.err, HasSubstr("folder.vox: cannot read: Is a directory\n"));
  EXPECT_EQ(ReadBytes(folder.file("first.wav")), ExpectedWav(NoiseBytes(900, 4)));
  EXPECT_EQ(ReadBytes(folder.file("last.wav")), ExpectedWav(NoiseBytes(40, 5)));
  // A failed input leaves no output behind.
  EXPECT_FALSE(fs::exists(folder.file("missing.wav")));
  EXPECT_FALSE(fs::exists(folder.file("folder.wav")));
}

TEST_F(ConvertTest, NeverWritesOverItsOwnInput) {
  const Bytes vox = NoiseBytes(64, 6);
  const std::string in = source("in.vox", vox);
  const std::string wavNamed = source("named.wav", vox);
  fs::create_symlink(in, folder.file("link.wav"));
  // The output is the input given by path, the input reached through a link, or the default output
  // of an input already named .wav.
  const std::vector<std::vector<std::string>> cases = {
      {"convert", "-f", "-o", in, in},
      {"convert", "-f", "-o", folder.file("link.wav"), in},
      {"convert", "-f", wavNamed},
  };
  for (const auto& args : cases) {
    const RunResult run = RunBrindle(args);
    EXPECT_EQ(run.exitCode, 1) << testing::PrintToString(args);
    EXPECT_THAT(run.err, HasSubstr("output is the input file itself"));
  }
  EXPECT_EQ(ReadBytes(in), vox);
  EXPECT_EQ(ReadBytes(wavNamed), vox);
}

TEST_F(ConvertTest, SeveralInputsNeedAnExistingOutputFolder) {
  const std::string a = source("a.vox", {1});
  const std::string b = source("b.vox", {2});
  const std::string file = source("plain", {3});
  struct Case {
    std::string folder;
    std::string message;
  };
  // With several inputs, -o must name a folder that exists; it is never created.
  const Case cases[] = {
      {folder.file("nowhere"), "-o " + folder.file("nowhere") + ": no such folder"},
      {file, "-o " + file + ": not a folder"},
  };
  for (const Case& c : cases) {
    const RunResult run = RunBrindle({"convert", "-o", c.folder, a, b});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr(c.message));
  }
  EXPECT_FALSE(fs::exists(folder.file("nowhere")));
  EXPECT_EQ(ReadBytes(file), Bytes{3});
}

TEST_F(ConvertTest, TwoInputsNeverWriteOneOutput) {
  const std::string earlier = source("a/x.vox", NoiseBytes(30000, 8));
  const std::string later = source("b/x.vox", NoiseBytes(20, 9));
  fs::create_directory(folder.file("out"));
  WriteBytes(folder.file("out/x.wav"), {'o', 'l', 'd'});

  // With -f and two threads the later input must still not replace the earlier one's file.
  const RunResult run =
      RunBrindle({"convert", "-f", "-j", "2", "-o", folder.file("out"), earlier, later});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "brindle: " + later + ": output " + folder.file("out/x.wav") +
                         " is also the output of " + earlier + "; not converted\n");
  EXPECT_EQ(ReadBytes(folder.file("out/x.wav")), ExpectedWav(NoiseBytes(30000, 8)));
}

TEST_F(ConvertTest, NeverOverwritesAnotherInputOfTheBatch) {
  // y.wav leads to x.vox: converting y.vox with -f must not replace x.vox.
  const Bytes vox = NoiseBytes(500, 10);
  const std::string x = source("x.vox", vox);
  const std::string y = source("y.vox", {0x42});
  fs::create_symlink(x, folder.file("y.wav"));
  const RunResult run = RunBrindle({"convert", "-f", x, y});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.err, HasSubstr(y + ": output " + folder.file("y.wav") +
                                 " is also an input of this batch"));
  EXPECT_EQ(ReadBytes(x), vox);
  EXPECT_EQ(ReadBytes(folder.file("x.wav")), ExpectedWav(vox));
}

TEST_F(ConvertTest, RefusesSourcesTooLongForAWavFile) {
  struct Case {
    std::string slower;
    // The cases put the limit at 1073741814 bytes for slower 0 and 536870907 for slower 3.
    off_t size;  // one byte more than the mode allows
    std::string message;
  };
  const Case cases[] = {
      {"0", 1073741815, "too long for a WAV file (1073741815 bytes; at most 1073741814"},
      {"3", 536870908, "too long for a WAV file (536870908 bytes; at most 536870907"},
  };
  for (const Case& c : cases) {
    // Sparse: takes no room on disk, and is never read.
    const std::string in = source("long.vox", {});
    // truncate makes a sparse file, so only its size is checked; it is never read.
    ASSERT_EQ(::truncate(in.c_str(), c.size), 0);
    const RunResult run = RunBrindle({"convert", "--slower", c.slower, in});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr("long.vox: " + c.message + " in this mode)"));
    EXPECT_FALSE(fs::exists(folder.file("long.wav")));
  }
}

TEST_F(ConvertTest, RefusesASourceWhoseDataSizeWouldWrap) {
  const SparseFile huge(off_t{1} << 62);
  // SparseFile gives an empty path where the file system cannot hold the file, and the test is
  // skipped.
  if (huge.path().empty()) GTEST_SKIP() << "no file system here holds a file of 2^62 bytes";
  RunOptions stopRunaway;  // were the file let through, its conversion would never end
  stopRunaway.fileSizeLimit = 1'000'000;
  const RunResult run = RunBrindle({"convert", huge.path()}, stopRunaway);
  EXPECT_EQ(run.exitCode, 1);
  // 1 << 62 is 4611686018427387904, the size the message must quote.
  EXPECT_THAT(run.err, HasSubstr("huge.vox: too long for a WAV file (4611686018427387904 bytes"));
  EXPECT_FALSE(fs::exists(huge.file("huge.wav")));
}

TEST_F(ConvertTest, StandardOutputGetsTheWholeFile) {
  // Far more than a pipe holds, so the writes must wait for the reader.
  // A pipe holds no file to keep, so it needs no -f.
  const Bytes vox = NoiseBytes(300'000, 13);
  const std::string in = source("big.vox", vox);
  for (const bool force : {true, false}) {
    std::vector<std::string> args = {"convert", "-o", "/dev/stdout", in};
    if (force) args.insert(args.begin() + 1, "-f");
    const RunResult run = RunBrindle(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // A 44-byte header plus 4 bytes per source byte: 300000 bytes give 1200044 bytes through the
    // pipe.
    EXPECT_EQ(run.out.size(), 44 + 4 * vox.size());
    EXPECT_TRUE(Bytes(run.out.begin(), run.out.end()) == ExpectedWav(vox));
  }
}

TEST_F(ConvertTest, ForceWritesThroughALinkAndKeepsIt) {
  const std::string in = source("a.vox", {0x17, 0x80});
  WriteBytes(folder.file("target.wav"), {'o', 'l', 'd'});
  fs::create_symlink("target.wav", folder.file("link.wav"));
  // The output is the link itself; -f must write into its target and leave the link a link.
  const RunResult run = RunBrindle({"convert", "-f", "-o", folder.file("link.wav"), in});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(fs::is_symlink(folder.file("link.wav")));
  EXPECT_EQ(ReadBytes(folder.file("target.wav")), ExpectedWav({0x17, 0x80}));
}

TEST_F(ConvertTest, OneInputWithAFolderAsOutputGoesIntoTheFolder) {
  const std::string in = source("calls/a.vox", {0x17, 0x80});
  fs::create_directory(folder.file("out"));
  // The second run adds a trailing slash, and it needs -f because the first run has already
  // written out/a.wav.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"convert", "-o", folder.file("out"), in},
        std::vector<std::string>{"convert", "-f", "-o", folder.file("out") + "/", in}}) {
    const RunResult run = RunBrindle(args);
    EXPECT_EQ(run.exitCode, 0) << testing::PrintToString(args) << run.err;
    EXPECT_EQ(ReadBytes(folder.file("out/a.wav")), ExpectedWav({0x17, 0x80}));
  }
}

TEST_F(ConvertTest, NamesTheHiddenTemporaryWhenThatIsWhatCannotBeCreated) {
  // The output's own name fits, but the temporary beside it, eight characters longer, does not.
  const std::string name = std::string(250, 'w');
  const std::string in = source("a.vox", {0x17});
  WriteBytes(folder.file(name), {'o', 'l', 'd'});
  const RunResult run = RunBrindle({"convert", "-f", "-o", folder.file(name), in});
  EXPECT_EQ(run.exitCode, 1);
  // The error must name the temporary, which starts with "." before the output's name, not the
  // output. The old output keeps its bytes.
  EXPECT_THAT(run.err, HasSubstr("cannot create the temporary file " + folder.file("." + name)));
  EXPECT_THAT(run.err, HasSubstr("File name too long"));
  EXPECT_EQ(ReadBytes(folder.file(name)), (Bytes{'o', 'l', 'd'}));
}

TEST_F(ConvertTest, FullDiskRemovesThePartialOutput) {
  const std::string big = source("big.vox", NoiseBytes(20000, 11));
  const std::string small = source("small.vox", NoiseBytes(100, 12));
  RunOptions fullDisk;
  // The limit of 10000 bytes is far below big.vox's 80044-byte output but above small.vox's 444.
  // -j 1 converts the inputs one at a time.
  fullDisk.fileSizeLimit = 10000;
  const RunResult run = RunBrindle({"convert", "-j", "1", big, small}, fullDisk);
  EXPECT_EQ(run.exitCode, 1);
  // The whole standard error is checked, so the small input's conversion must not add a line.
  EXPECT_EQ(run.err, "brindle: " + big + ": writing " + folder.file("big.wav") +
                         " failed: File too large (partial output removed)\n");
  EXPECT_FALSE(fs::exists(folder.file("big.wav")));
  EXPECT_EQ(ReadBytes(folder.file("small.wav")), ExpectedWav(NoiseBytes(100, 12)));
}

}  // namespace
}  // namespace cli_test
