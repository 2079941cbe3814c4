/*
 * Runs the register and unregister commands with the child's configuration folder pointed into a
 * temporary folder, then reads the registration file they leave there. One test checks that
 * register prints the path of brindle/registry.ini and writes the class name and library name into
 * it, and that unregister removes the class name. The other checks the failure when the
 * configuration folder holds a file named brindle.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "brindle_runner.h"
#include "temp_folder.h"

namespace cli_test {
namespace {

using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;

// The child inherits this process's environment: point its configuration folder elsewhere.
class ConfigHome {
 public:
  // Set with overwrite on, for this whole process, so every later child run sees it.
  explicit ConfigHome(const std::string& path) { ::setenv("XDG_CONFIG_HOME", path.c_str(), 1); }
  // Removed on destruction rather than set back to any earlier value.
  ~ConfigHome() { ::unsetenv("XDG_CONFIG_HOME"); }
};

// The whole file as text, for substring checks.
std::string Text(const std::string& path) {
  const auto bytes = ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

TEST(RegistrationTest, RegisterAndUnregisterTheControlForThisUser) {
  TempFolder folder;
  ConfigHome home(folder.path().string());
  const std::string registry = folder.file("brindle/registry.ini");

  const RunResult registered = RunBrindle({"register"});
  EXPECT_EQ(registered.exitCode, 0) << registered.err;
  EXPECT_THAT(registered.out, testing::HasSubstr(registry));
  EXPECT_THAT(Text(registry), testing::HasSubstr("BRINDLE.BrindleCtrl.1"));
  EXPECT_THAT(Text(registry), testing::HasSubstr("libbrindle.so"));

  // Unregister runs in the same configuration folder, so it edits the file that register just
  // wrote.
  const RunResult unregistered = RunBrindle({"unregister"});
  EXPECT_EQ(unregistered.exitCode, 0) << unregistered.err;
  EXPECT_THAT(Text(registry), testing::Not(testing::HasSubstr("BRINDLE.BrindleCtrl.1")));
}

TEST(RegistrationTest, AFolderThatCannotHoldTheFileIsReported) {
  TempFolder folder;
  WriteBytes(folder.file("brindle"), {});  // a file where the folder should be
  ConfigHome home(folder.path().string());
  // Creating brindle/registry.ini needs brindle to be a folder, so register must exit with code 1,
  // write a prefixed message on standard error and print nothing on standard output.
  const RunResult run = RunBrindle({"register"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.err, testing::StartsWith("brindle: "));
  EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace cli_test
