/*
 * Runs the brindle header and version commands as child processes and checks what they print.
 * HeaderText builds the expected nine name=value lines from a rate and a Size, so each case only
 * states those two numbers. The failure tests check the error text and exit code 1 for inputs that
 * cannot be opened or whose Size would not fit.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "brindle_codes.h"
#include "brindle_runner.h"
#include "sparse_file.h"
#include "temp_folder.h"

namespace cli_test {
namespace {

using testing_support::TempFolder;
using testing_support::WriteBytes;

// The rate is in thousands of samples per second and the output is 16-bit mono. So rate 6 gives
// SamplesPerSec=6000 and AvgBytesPerSec=12000.
std::string HeaderText(int rate, long size) {
  return "FormatTag=1\nChannels=1\nSamplesPerSec=" + std::to_string(1000 * rate) +
         "\nAvgBytesPerSec=" + std::to_string(2000 * rate) +
         "\nBlockAlign=2\nBitsPerSample=16\nCbSize=0\nSize=" + std::to_string(size) +
         "\nOffset=44\n";
}

TEST(HeaderTest, PrintsTheNineValues) {
  TempFolder folder;
  WriteBytes(folder.file("ten.vox"), std::vector<uint8_t>(10, 0x5A));
  WriteBytes(folder.file("empty.vox"), {});
  struct Case {
    std::vector<std::string> args;
    std::string want;
  };
  // A 10-byte file gives Size=40 and an empty one gives Size=0. With no --rate the rate is 6, and
  // --rate may come before or after the file.
  const Case cases[] = {
      {{"header", folder.file("ten.vox")}, HeaderText(6, 40)},
      {{"header", "--rate", "8", folder.file("ten.vox")}, HeaderText(8, 40)},
      {{"header", folder.file("empty.vox"), "--rate=8"}, HeaderText(8, 0)},
      {{"header", "--rate=6", folder.file("empty.vox")}, HeaderText(6, 0)},
  };
  for (const Case& c : cases) {
    const RunResult run = RunBrindle(c.args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, c.want) << testing::PrintToString(c.args);
  }
}

TEST(HeaderTest, ReportsAFileItCannotUse) {
  TempFolder folder;
  std::filesystem::create_directory(folder.file("calls"));
  WriteBytes(folder.file("huge.vox"), {});
  // Sparse: 4 x its length does not fit the 32-bit Size.
  ASSERT_EQ(::truncate(folder.file("huge.vox").c_str(), 600000000), 0);
  struct Case {
    std::string file;
    std::string reason;
  };
  // For huge.vox, 4 x 600000000 = 2400000000, past 2147483647, the largest signed 32-bit value.
  // Being sparse, it uses no real disk space.
  const Case cases[] = {
      {folder.file("missing.vox"), "cannot open: No such file or directory"},
      {folder.file("calls"), "cannot open: Is a directory"},
      {folder.file("huge.vox"), "too long"},
  };
  for (const Case& c : cases) {
    const RunResult run = RunBrindle({"header", c.file});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    // Only the start is fixed, so the message may carry more detail after the reason.
    EXPECT_THAT(run.err, testing::StartsWith("brindle: " + c.file + ": " + c.reason));
  }
}

TEST(HeaderTest, RefusesAFileWhoseSizeWouldWrap) {
  // So long that 4 x its length, worked out in 64 bits, would wrap round to 0.
  const testing_support::SparseFile huge(off_t{1} << 62);
  // An empty path means the sparse file could not be made, so the test is skipped instead of
  // failed.
  if (huge.path().empty()) GTEST_SKIP() << "no file system here holds a file of 2^62 bytes";
  // 4 x 2^62 = 2^64, which is 0 in 64-bit unsigned arithmetic.
  const RunResult run = RunBrindle({"header", huge.path()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_THAT(run.err, testing::StartsWith("brindle: " + huge.path() + ": too long"));
}

TEST(VersionTest, PrintsTheControlsVersionText) {
  const RunResult run = RunBrindle({"version"});
  EXPECT_EQ(run.exitCode, 0);
  // The output must equal both the exported constant and the literal, so changing either one alone
  // fails.
  EXPECT_EQ(run.out, brindle::kVersionText);
  EXPECT_EQ(run.out, "1.3v\n");
}

}  // namespace
}  // namespace cli_test
