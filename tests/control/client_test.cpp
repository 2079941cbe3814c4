// The host-side helper: finding the library of a class through the registration file or beside
// the program, and creating the object there.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "brindle_client.h"
#include "brindle_guid_text.h"
#include "control_library.h"

namespace brindle::testing {
namespace {

namespace fs = std::filesystem;

// Canonical, so that it compares equal to the resolved path the client reports.
const fs::path kLibrary = fs::canonical(BRINDLE_LIBRARY);

// Calls the version method through the object's IDispatch, which needs the created object to work
// and not just exist.
std::string VersionOf(const client::Created& created) {
  return client::Dispatcher(created.object.query<abi::IDispatch>())
      .call(abi::dispid::kVersion)
      .text();
}

TEST(BrindleClient, CreatesTheControlFromTheLibraryRegisteredForItsClass) {
  TempFolder folder;
  const ScopedConfigHome configHome(folder.path().string());
  ASSERT_EQ(Library().registerServer(), abi::kOk);

  // The program folder does not exist, so only the registration written just above can lead to the
  // library.
  const client::Created created = client::CreateInstance(abi::kClsidBrindle, "/nonexistent/bin");
  ASSERT_EQ(created.status, abi::kOk) << created.error;
  EXPECT_EQ(created.libraryPath, kLibrary.string());
  EXPECT_EQ(VersionOf(created), "1.3v\n");
  // Clears the registration before the temporary configuration folder goes away.
  ASSERT_EQ(Library().unregisterServer(), abi::kOk);
}

TEST(BrindleClient, FallsBackToTheLibraryBesideTheProgram) {
  TempFolder folder;
  const ScopedConfigHome configHome(folder.path().string());
  // Two levels above the library, so build / "bin" sits beside the library's folder and reaches it
  // through ../lib.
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
    // Clears any registration from the previous case, so each case starts only from its own entry.
    fs::remove_all(folder.path() / "brindle");
    if (!c.registered.empty()) {
      fs::create_directories(folder.path() / "brindle");
      WriteText(folder.file("brindle/registry.ini"),
                "[Class " + GuidToString(abi::kClsidBrindle) + "]\nLibrary=" + c.registered + "\n");
    }
    const client::Created created = client::CreateInstance(abi::kClsidBrindle, c.programFolder);
    ASSERT_EQ(created.status, abi::kOk) << c.what << ": " << created.error;
    // equivalent rather than string equality, since a path found through ../lib need not be
    // spelled like the canonical one.
    EXPECT_TRUE(fs::equivalent(created.libraryPath, kLibrary)) << c.what;
    EXPECT_EQ(VersionOf(created), "1.3v\n") << c.what;
  }
}

// Runs `body` in a child process that is ended after a few seconds, so that a hang or a runaway
// read fails the test instead of stopping the run. True when the body returned true in time.
bool PassesInTime(const std::function<bool()>& body) {
  // In the child, the alarm ends the process by SIGALRM after 3 seconds, which WIFEXITED then
  // rejects. _exit skips the parent's exit handlers, including the test framework's.
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(3);
    ::_exit(body() ? 0 : 1);
  }
  int status = 0;
  // A failed fork or wait counts as not passing.
  if (child < 0 || ::waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(BrindleClient, RegistrationThatIsNotASmallRegularFileFallsBackToTheLibraryBesideTheProgram) {
  TempFolder folder;
  const ScopedConfigHome configHome(folder.path().string());
  fs::create_directories(folder.path() / "brindle");
  const std::string registry = folder.file("brindle/registry.ini");
  const std::string section = "[Class " + GuidToString(abi::kClsidBrindle) + "]\n";
  // A working library under another name: were it used, the registration file was read.
  const std::string registered = folder.file("registered.so");
  fs::create_symlink(kLibrary, registered);
  // A FIFO to name as the library in the last case.
  ASSERT_EQ(::mkfifo(folder.file("library.fifo").c_str(), 0600), 0);

  struct Case {
    const char* what;
    std::function<void()> make;
  };
  // Four registrations that must be passed over: a FIFO with no writer, a link to /dev/zero, a
  // file of more than 1048576 bytes even though its entry names a working library, and an entry
  // whose library is a FIFO.
  const Case cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(registry.c_str(), 0600), 0); }},
      {"a link to an endless device", [&] { fs::create_symlink("/dev/zero", registry); }},
      {"larger than 1 MiB",
       [&] {
         WriteText(registry,
                   section + "Library=" + registered + "\n" + std::string(1 << 20, ';') + "\n");
       }},
      {"a library that is a FIFO",
       [&] { WriteText(registry, section + "Library=" + folder.file("library.fifo") + "\n"); }},
  };
  for (const Case& c : cases) {
    fs::remove(registry);
    c.make();
    // Runs in a child under the time limit, so a blocking open or an endless read fails this case
    // instead of hanging the run. Success means the library beside the program was used.
    EXPECT_TRUE(PassesInTime([&] {
      const client::Created created =
          client::CreateInstance(abi::kClsidBrindle, kLibrary.parent_path().string());
      return created.status == abi::kOk && created.libraryPath == kLibrary.string();
    })) << c.what;
  }

  // The same registration as an ordinary small file is used.
  fs::remove(registry);
  // The same entry as a small regular file must be followed. This shows the fallbacks above came
  // from the file's kind and size, not from a bad entry.
  WriteText(registry, section + "Library=" + registered + "\n");
  const client::Created created =
      client::CreateInstance(abi::kClsidBrindle, kLibrary.parent_path().string());
  EXPECT_EQ(created.libraryPath, registered);
}

TEST(BrindleClient, AClassNoLibraryServesIsReportedWithEveryAttempt) {
  TempFolder folder;
  const ScopedConfigHome configHome(folder.path().string());

  // With nothing registered and no library in the program folder, the error must list the path it
  // tried.
  const client::Created nowhere = client::CreateInstance(abi::kClsidBrindle, "/nonexistent/bin");
  EXPECT_EQ(nowhere.status, abi::kClassNotRegistered);
  EXPECT_FALSE(nowhere.object);
  EXPECT_NE(nowhere.error.find("/nonexistent/bin/libbrindle.so"), std::string::npos)
      << nowhere.error;

  // The library is found but is asked for the library id, which it does not serve as a class.
  const client::Created notAClass =
      client::CreateInstance(abi::kLibidBrindle, kLibrary.parent_path().string());
  EXPECT_EQ(notAClass.status, abi::kClassNotAvailable);
  EXPECT_FALSE(notAClass.object);
  EXPECT_NE(notAClass.error.find("does not serve the class"), std::string::npos) << notAClass.error;
}

TEST(BrindleClient, RegistryFileFollowsTheConfigurationFolder) {
  // HOME is saved so it can be set back after the cases change it.
  const char* savedHome = std::getenv("HOME");
  const std::string home = savedHome != nullptr ? savedHome : "";
  struct Case {
    const char* configHome;  // null: unset
    const char* home;
    std::string expected;
  };
  // Only an absolute XDG_CONFIG_HOME is used. Unset, empty or relative falls back to HOME/.config,
  // and with no configuration folder and an empty HOME the path is empty.
  const Case cases[] = {
      {"/cfg", "/home/u", "/cfg/brindle/registry.ini"},
      {nullptr, "/home/u", "/home/u/.config/brindle/registry.ini"},
      {"", "/home/u", "/home/u/.config/brindle/registry.ini"},
      {"relative", "/home/u", "/home/u/.config/brindle/registry.ini"},
      {nullptr, "", ""},
  };
  for (const Case& c : cases) {
    // Set to empty first, then unset for the null case, so that the variable is absent rather than
    // empty.
    const ScopedConfigHome configHome(c.configHome != nullptr ? c.configHome : "");
    if (c.configHome == nullptr) ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", c.home, 1);
    EXPECT_EQ(RegistryFilePath(), c.expected) << (c.configHome ? c.configHome : "(unset)");
  }
  ::setenv("HOME", home.c_str(), 1);
}

}  // namespace
}  // namespace brindle::testing
