// The host-side helper: finding the library of a class through the registration file or beside
// the program, and creating the object there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "brindle_client.h"
#include "brindle_guid_text.h"
#include "control_library.h"

namespace brindle::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kLibrary = fs::canonical(BRINDLE_LIBRARY);

std::string VersionOf(const client::Created& created) {
  return client::Dispatcher(created.object.query<abi::IDispatch>())
      .call(abi::dispid::kVersion)
      .text();
}

TEST(BrindleClient, CreatesTheControlFromTheLibraryRegisteredForItsClass) {
  TempFolder folder;
  const ScopedConfigHome configHome(folder.path().string());
  ASSERT_EQ(Library().registerServer(), abi::kOk);

  const client::Created created = client::CreateInstance(abi::kClsidBrindle, "/nonexistent/bin");
  ASSERT_EQ(created.status, abi::kOk) << created.error;
  EXPECT_EQ(created.libraryPath, kLibrary.string());
  EXPECT_EQ(VersionOf(created), "1.3v\n");
  ASSERT_EQ(Library().unregisterServer(), abi::kOk);
}

TEST(BrindleClient, FallsBackToTheLibraryBesideTheProgram) {
  TempFolder folder;
  const ScopedConfigHome configHome(folder.path().string());
  const fs::path build = kLibrary.parent_path().parent_path();
  struct Case {
    const char* what;
    std::string registered;  // the Library entry, if any
    fs::path programFolder;
  };
  const Case cases[] = {
      {"in its folder", "", kLibrary.parent_path()},
      {"in ../lib", "", build / "bin"},
      {"registered library gone", "/nonexistent/libbrindle.so", build / "bin"},
  };
  for (const Case& c : cases) {
    fs::remove_all(folder.path() / "brindle");
    if (!c.registered.empty()) {
      fs::create_directories(folder.path() / "brindle");
      WriteText(folder.file("brindle/registry.ini"),
                "[Class " + GuidToString(abi::kClsidBrindle) + "]\nLibrary=" + c.registered + "\n");
    }
    const client::Created created = client::CreateInstance(abi::kClsidBrindle, c.programFolder);
    ASSERT_EQ(created.status, abi::kOk) << c.what << ": " << created.error;
    EXPECT_TRUE(fs::equivalent(created.libraryPath, kLibrary)) << c.what;
    EXPECT_EQ(VersionOf(created), "1.3v\n") << c.what;
  }
}

TEST(BrindleClient, AClassNoLibraryServesIsReportedWithEveryAttempt) {
  TempFolder folder;
  const ScopedConfigHome configHome(folder.path().string());

  const client::Created nowhere = client::CreateInstance(abi::kClsidBrindle, "/nonexistent/bin");
  EXPECT_EQ(nowhere.status, abi::kClassNotRegistered);
  EXPECT_FALSE(nowhere.object);
  EXPECT_NE(nowhere.error.find("/nonexistent/bin/libbrindle.so"), std::string::npos)
      << nowhere.error;

  const client::Created notAClass =
      client::CreateInstance(abi::kLibidBrindle, kLibrary.parent_path().string());
  EXPECT_EQ(notAClass.status, abi::kClassNotAvailable);
  EXPECT_FALSE(notAClass.object);
  EXPECT_NE(notAClass.error.find("does not serve the class"), std::string::npos) << notAClass.error;
}

TEST(BrindleClient, RegistryFileFollowsTheConfigurationFolder) {
  const char* savedHome = std::getenv("HOME");
  const std::string home = savedHome != nullptr ? savedHome : "";
  struct Case {
    const char* configHome;  // null: unset
    const char* home;
    std::string expected;
  };
  const Case cases[] = {
      {"/cfg", "/home/u", "/cfg/brindle/registry.ini"},
      {nullptr, "/home/u", "/home/u/.config/brindle/registry.ini"},
      {"", "/home/u", "/home/u/.config/brindle/registry.ini"},
      {"relative", "/home/u", "/home/u/.config/brindle/registry.ini"},
      {nullptr, "", ""},
  };
  for (const Case& c : cases) {
    const ScopedConfigHome configHome(c.configHome != nullptr ? c.configHome : "");
    if (c.configHome == nullptr) ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", c.home, 1);
    EXPECT_EQ(RegistryFilePath(), c.expected) << (c.configHome ? c.configHome : "(unset)");
  }
  ::setenv("HOME", home.c_str(), 1);
}

}  // namespace
}  // namespace brindle::testing
