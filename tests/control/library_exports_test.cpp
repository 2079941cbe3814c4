/*
 * Runs the nm tool on the built library and checks that its dynamic symbol table defines exactly
 * the four class-object and registration entry points and nothing else. The test is skipped where
 * nm is not installed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

namespace {

// The dynamic symbols the library defines, by name, as the dynamic linker sees them.
std::set<std::string> DefinedDynamicSymbols(const std::string& library, int& status) {
  std::set<std::string> names;
  // stderr is merged into the pipe so an error message lands in the output rather than on the
  // console; pclose then gives the exit status.
  FILE* nm = ::popen(("nm -D --defined-only '" + library + "' 2>&1").c_str(), "r");
  if (nm == nullptr) {
    status = -1;
    return names;
  }
  std::string output;
  char buffer[4096];
  while (size_t got = std::fread(buffer, 1, sizeof buffer, nm)) output.append(buffer, got);
  status = ::pclose(nm);
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    // nm prints value, type and name separated by spaces, so the name is the text after the last
    // space, or the whole line when there is none.
    const size_t lastField = line.find_last_of(' ');
    names.insert(lastField == std::string::npos ? line : line.substr(lastField + 1));
  }
  return names;
}

TEST(LibraryExportsTest, OnlyTheFourEntryPointsAreExported) {
  if (std::system("command -v nm >/dev/null 2>&1") != 0) GTEST_SKIP() << "nm is not installed";
  int status = 0;
  const std::set<std::string> symbols = DefinedDynamicSymbols(BRINDLE_LIBRARY, status);
  // Checked before the set, because with stderr merged an error message would otherwise be read as
  // symbol names.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "nm failed on " BRINDLE_LIBRARY;
  EXPECT_THAT(symbols, testing::UnorderedElementsAre("DllGetClassObject", "DllCanUnloadNow",
                                                     "DllRegisterServer", "DllUnregisterServer"));
}

}  // namespace
