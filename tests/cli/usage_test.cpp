/*
 * Runs the brindle command with wrong arguments and with help requests, and checks where the text
 * goes and which exit code comes back. Each mistake must exit with code 2, print nothing on
 * standard output, name the faulty option or argument on standard error and point to --help. Each
 * help request must exit 0 with its usage text on standard output and nothing on standard error.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brindle_runner.h"

namespace cli_test {
namespace {

using testing::HasSubstr;

TEST(UsageTest, MistakesAreUsageErrorsThatNameTheOption) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Values are checked per option and per command. --rate takes only 6 or 8, so 6.0 is refused.
  // --volume and --minlow stop at the 16-bit range, and --buffer-size stops at 32768. -j4x reads
  // 4x as the value of -j, and header accepts no --slower.
  const Case cases[] = {
      {{"convert", "--rate", "7", "a.vox"}, "--rate must be 6 or 8, not '7'"},
      {{"convert", "--rate=9", "a.vox"}, "--rate must be 6 or 8, not '9'"},
      {{"convert", "--slower", "x", "a.vox"}, "--slower must be a whole number from 0 to 3"},
      {{"convert", "--slower", "4", "a.vox"}, "--slower must be a whole number from 0 to 3"},
      {{"convert", "--maxbitlevel", "0", "a.vox"}, "--maxbitlevel must be a whole number from 1"},
      {{"convert", "-j", "0", "a.vox"}, "-j must be a whole number from 1 to"},
      {{"convert", "-j4x", "a.vox"}, "-j must be a whole number"},
      {{"convert", "-o", "", "a.vox"}, "-o needs a non-empty value"},
      {{"convert", "a.vox", "--rate"}, "--rate needs a value (6 or 8)"},
      {{"convert", "-f=1", "a.vox"}, "unknown option '-='"},
      {{"convert", "--force", "a.vox"}, "unknown option '--force'"},
      {{"convert"}, "missing operand"},
      {{"header", "--rate", "6.0", "a.vox"}, "--rate must be 6 or 8"},
      {{"header", "--slower", "1", "a.vox"}, "unknown option '--slower'"},
      {{"header", "a.vox", "b.vox"}, "unexpected argument 'b.vox'"},
      {{"decode", "--volume", "32768", "a", "b"}, "--volume must be a whole number from -32768"},
      {{"decode", "--minhigh", "1.5", "a", "b"}, "--minhigh must be a whole number"},
      {{"decode", "--minlow", "-32769", "a", "b"}, "--minlow must be a whole number"},
      {{"decode", "--buffer-size", "32769", "a", "b"}, "--buffer-size must be a whole number"},
      {{"decode", "--buffer-size=-1", "a", "b"}, "--buffer-size must be a whole number"},
      {{"decode", "a.vox"}, "missing operand"},
      {{"version", "now"}, "unexpected argument 'now'"},
      {{"frobnicate"}, "unknown command 'frobnicate'"},
      {{"--rate", "8"}, "unknown option '--rate'"},
      {{}, "missing command"},
  };
  for (const Case& c : cases) {
    const RunResult run = RunBrindle(c.args);
    EXPECT_EQ(run.exitCode, 2) << testing::PrintToString(c.args);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, HasSubstr(c.message)) << testing::PrintToString(c.args);
    // Every usage error ends by pointing to the --help option, closed by a quote and a full stop.
    EXPECT_THAT(run.err, HasSubstr("--help'.\n"));
  }
}

TEST(UsageTest, HelpGoesToStandardOutput) {
  struct Case {
    std::vector<std::string> args;
    std::string usage;
  };
  // A help flag wins over other mistakes on the same line: convert with --rate 7 after -h still
  // prints usage and exits 0.
  const Case cases[] = {
      {{"--help"}, "Usage: brindle COMMAND"},
      {{"-h"}, "Usage: brindle COMMAND"},
      {{"convert", "--help"}, "Usage: brindle convert [--rate 6|8]"},
      {{"convert", "a.vox", "-h", "--rate", "7"}, "Usage: brindle convert"},
      {{"header", "--help"}, "Usage: brindle header [--rate 6|8] FILE"},
      {{"decode", "--help"}, "Usage: brindle decode [--volume V]"},
      {{"version", "--help"}, "Usage: brindle version"},
  };
  for (const Case& c : cases) {
    const RunResult run = RunBrindle(c.args);
    EXPECT_EQ(run.exitCode, 0) << testing::PrintToString(c.args);
    EXPECT_THAT(run.out, testing::StartsWith(c.usage));
    EXPECT_EQ(run.err, "");
  }
  // The top-level help must list each command on a line indented by two spaces and followed by a
  // space.
  const RunResult all = RunBrindle({"--help"});
  for (const char* command : {"convert", "header", "decode", "version"})
    EXPECT_THAT(all.out, HasSubstr(std::string("\n  ") + command + " "));
}

}  // namespace
}  // namespace cli_test
