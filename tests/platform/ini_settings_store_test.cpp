#include "ini_settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform.h"
#include "temp_folder.h"
#include "temporary_config_home.h"

namespace tessaly::platform {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

constexpr const char* kApp = "DIDEVIROZEDA";

std::string ReadText(const fs::path& path) {
  const std::vector<uint8_t> bytes = ReadBytes(path.string());
  return std::string(bytes.begin(), bytes.end());
}

class IniSettingsStoreTest : public ::testing::Test {
 protected:
  fs::path settingsFile() const { return home.path() / kApp / "settings.ini"; }
  std::string fileText() const { return ReadText(settingsFile()); }

  TemporaryConfigHome home;
  IniSettingsStore store;
};

TEST_F(IniSettingsStoreTest, IsThePlatformsStoreAndUsesTheConfigurationFolder) {
  EXPECT_NE(dynamic_cast<IniSettingsStore*>(platform().settingsStore), nullptr);
  EXPECT_EQ(IniSettingsStore::filePath(kApp), settingsFile().string());
  EXPECT_FALSE(fs::exists(settingsFile()));  // reading never creates anything
  EXPECT_EQ(store.read(kApp, "Seconds", "Repeat", "2"), "2");
  EXPECT_FALSE(fs::exists(home.path() / kApp));

  // Without XDG_CONFIG_HOME the folder is .config in the home folder.
  testing_support::TempFolder userHome;
  std::string fallbackPath;
  {
    ScopedEnvironmentVariable noConfigHome("XDG_CONFIG_HOME", nullptr);
    ScopedEnvironmentVariable userHomeVariable("HOME", userHome.path().c_str());
    fallbackPath = IniSettingsStore::filePath(kApp);
  }
  EXPECT_EQ(fallbackPath, (userHome.path() / ".config" / kApp / "settings.ini").string());

  for (const char* badName : {"", ".", "..", "a/b"}) {
    EXPECT_EQ(IniSettingsStore::filePath(badName), "") << badName;
    EXPECT_FALSE(store.write(badName, "S", "K", "v")) << badName;
    EXPECT_EQ(store.read(badName, "S", "K", "d"), "d") << badName;
  }
}

TEST_F(IniSettingsStoreTest, NamesMatchWithoutRegardToCaseAndKeepTheCaseWritten) {
  ASSERT_TRUE(store.write(kApp, "Dir", "Startup", "/home/typist/calls"));
  ASSERT_TRUE(store.write(kApp, "Seconds", "Repeat", "3"));
  EXPECT_EQ(store.read(kApp, "Dir", "StartUp", "x"), "/home/typist/calls");
  EXPECT_EQ(store.read(kApp, "DIR", "startup", "x"), "/home/typist/calls");
  EXPECT_EQ(store.read(kApp, "Dir", "Mask", "*.*"), "*.*");          // missing key
  EXPECT_EQ(store.read(kApp, "Memory", "Buffer", "0"), "0");         // missing section
  EXPECT_EQ(store.read("Other", "Dir", "StartUp", "none"), "none");  // other application
  EXPECT_EQ(fileText(), "[Dir]\nStartup=/home/typist/calls\n\n[Seconds]\nRepeat=3\n");

  ASSERT_TRUE(store.write(kApp, "seconds", "REPEAT", "4"));  // overwrites, adds nothing
  EXPECT_EQ(store.read(kApp, "Seconds", "Repeat", "x"), "4");
  EXPECT_EQ(fileText(), "[Dir]\nStartup=/home/typist/calls\n\n[Seconds]\nREPEAT=4\n");
}

TEST_F(IniSettingsStoreTest, EveryTextReadsBackAsWritten) {
  const char* values[] = {"",    " 2",    "2 ",          "\t*.vox", "\"quoted\"", "\"",
                          "a=b", "x ; y", "C:\\Tessaly", "Grüße",   "[Dir]",      "\"\""};
  for (const char* value : values) {
    ASSERT_TRUE(store.write(kApp, "Dir", "Mask", value)) << value;
    EXPECT_EQ(store.read(kApp, "Dir", "Mask", "none"), value) << value;
  }
  // A line break cannot be kept in a line of the file: the write is refused, nothing changes.
  const std::string before = fileText();
  EXPECT_FALSE(store.write(kApp, "Dir", "Mask", "a\nb"));
  EXPECT_FALSE(store.write(kApp, "Dir", "Mask=", "x"));
  EXPECT_EQ(fileText(), before);
}

// Several keys go in as one replacement of the file, stopping at the first that cannot be
// written: the keys before it are new, it and those after it keep their stored values.
TEST_F(IniSettingsStoreTest, KeysWrittenInOrderStopAtTheFirstThatCannotBeWritten) {
  for (const char* key : {"Repeat", "Skip", "Play"})
    ASSERT_TRUE(store.write(kApp, "Seconds", key, "old"));
  const std::vector<SettingsEntry> entries = {{"Seconds", "Repeat", "5"},
                                              {"Seconds", "Skip", "a\nb"},
                                              {"Seconds", "Play", "7"},
                                              {"Slider", "Volume", "9"}};
  EXPECT_EQ(store.writeInOrder(kApp, entries), 1u);
  EXPECT_EQ(store.read(kApp, "Seconds", "Repeat", "none"), "5");
  EXPECT_EQ(store.read(kApp, "Seconds", "Skip", "none"), "old");
  EXPECT_EQ(store.read(kApp, "Seconds", "Play", "none"), "old");
  EXPECT_EQ(store.read(kApp, "Slider", "Volume", "none"), "none");

  EXPECT_EQ(store.writeInOrder(kApp, {entries[0], entries[2], entries[3]}), 3u);
  EXPECT_EQ(store.read(kApp, "Slider", "Volume", "none"), "9");
}

TEST_F(IniSettingsStoreTest, DeletingTheApplicationRemovesItsFileOnly) {
  ASSERT_TRUE(store.write(kApp, "Control", "Loop", "1"));
  ASSERT_TRUE(store.write("Other", "Control", "Loop", "1"));
  EXPECT_TRUE(store.deleteApplication(kApp));
  EXPECT_FALSE(fs::exists(settingsFile()));
  EXPECT_FALSE(fs::exists(home.path() / kApp));
  EXPECT_EQ(store.read(kApp, "Control", "Loop", "0"), "0");
  EXPECT_EQ(store.read("Other", "Control", "Loop", "0"), "1");
  EXPECT_TRUE(store.deleteApplication(kApp));  // nothing there is no failure

  // A file of the user's own beside the settings stays, and so does the folder holding it.
  ASSERT_TRUE(store.write(kApp, "Control", "Loop", "1"));
  WriteBytes((home.path() / kApp / "notes.txt").string(), {'x'});
  EXPECT_TRUE(store.deleteApplication(kApp));
  EXPECT_TRUE(fs::exists(home.path() / kApp / "notes.txt"));
}

// Whatever is found where the settings file should be, the player neither crashes nor hangs,
// reads its defaults, and destroys nothing it cannot read whole.
TEST_F(IniSettingsStoreTest, SomethingElseInPlaceOfTheFileIsReadAsNoSettings) {
  enum class Write { kKeepsItAndAdds, kIsRefused };
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    Write write;
  };
  const std::vector<uint8_t> junk = testing_support::NoiseBytes(4096, 7);
  const Case cases[] = {
      {"binary junk", [&](const fs::path& p) { WriteBytes(p.string(), junk); },
       Write::kKeepsItAndAdds},
      {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); },
       Write::kIsRefused},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       Write::kIsRefused},
      {"a huge file",
       [](const fs::path& p) { WriteBytes(p.string(), {}), fs::resize_file(p, 1 << 30); },
       Write::kIsRefused},
      {"a link to an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       Write::kIsRefused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(home.path() / kApp);
    fs::create_directories(home.path() / kApp);
    c.make(settingsFile());
    EXPECT_EQ(store.read(kApp, "Seconds", "Repeat", "2"), "2");
    const bool written = store.write(kApp, "Seconds", "Repeat", "5");
    if (c.write == Write::kKeepsItAndAdds) {
      EXPECT_TRUE(written);
      EXPECT_EQ(store.read(kApp, "Seconds", "Repeat", "2"), "5");
      const std::string text = fileText();
      EXPECT_EQ(text.substr(0, junk.size()), std::string(junk.begin(), junk.end()));
    } else {
      EXPECT_FALSE(written);
      EXPECT_NE(fs::symlink_status(settingsFile()).type(), fs::file_type::not_found);
      EXPECT_EQ(store.read(kApp, "Seconds", "Repeat", "2"), "2");
    }
  }
  // Deleting the application leaves a folder found in place of the file as it is.
  fs::remove_all(home.path() / kApp);
  fs::create_directories(settingsFile() / "inside");
  EXPECT_FALSE(store.deleteApplication(kApp));
  EXPECT_TRUE(fs::is_directory(settingsFile() / "inside"));
}

TEST_F(IniSettingsStoreTest, AFileThatCannotBeReadIsNeitherReadNorReplaced) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not hold for root";
  ASSERT_TRUE(store.write(kApp, "Seconds", "Repeat", "3"));
  fs::permissions(settingsFile(), fs::perms::none);
  EXPECT_EQ(store.read(kApp, "Seconds", "Repeat", "2"), "2");
  EXPECT_FALSE(store.write(kApp, "Seconds", "Skip", "4"));
  fs::permissions(settingsFile(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fileText(), "[Seconds]\nRepeat=3\n");
}

TEST_F(IniSettingsStoreTest, ALinkedFileStaysALinkAndItsTargetChanges) {
  const fs::path kept = home.path() / "dotfiles.ini";
  WriteBytes(kept.string(), {});
  fs::create_directories(home.path() / kApp);
  fs::create_symlink(kept, settingsFile());
  ASSERT_TRUE(store.write(kApp, "Control", "Loop", "1"));
  EXPECT_TRUE(fs::is_symlink(settingsFile()));
  EXPECT_EQ(ReadText(kept), "[Control]\nLoop=1\n");
}

// Each write leaves the file either as it was or as the write made it, and a writer killed in
// the middle leaves nothing that stops the next one.
TEST_F(IniSettingsStoreTest, AWriterKilledAtAnyMomentLeavesAWholeFile) {
  // Large values make each write take long enough for kills to land inside it.
  const auto padding = [](int round) {
    return std::string(256 * 1024, static_cast<char>('a' + round % 26));
  };
  ASSERT_TRUE(store.write(kApp, "Pad", "Text", padding(0)));
  ASSERT_TRUE(store.write(kApp, "Pad", "Round", "0"));
  for (int kill = 0; kill < 20; ++kill) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      IniSettingsStore writer;
      // Goes on from the round that the writer killed before it finished.
      for (int round = std::stoi(writer.read(kApp, "Pad", "Round", "0")) + 1;; ++round) {
        writer.write(kApp, "Pad", "Text", padding(round));
        writer.write(kApp, "Pad", "Round", std::to_string(round));
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500 + 1500 * kill));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    const std::string text = store.read(kApp, "Pad", "Text", "");
    const int round = std::stoi(store.read(kApp, "Pad", "Round", "-1"));
    ASSERT_EQ(text.size(), 256u * 1024) << "after kill " << kill;
    // The text is at most one write ahead of the round written after it.
    EXPECT_TRUE(text == padding(round) || text == padding(round + 1)) << "after kill " << kill;
  }
  ASSERT_TRUE(store.write(kApp, "Pad", "Round", "done"));
  EXPECT_EQ(store.read(kApp, "Pad", "Round", ""), "done");
}

// Two copies of the player saving at once each keep the other's keys.
TEST_F(IniSettingsStoreTest, WritersAtTheSameTimeLoseNoKey) {
  constexpr int kKeys = 40;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  const std::string side = child == 0 ? "Child" : "Parent";
  IniSettingsStore writer;
  for (int i = 0; i < kKeys; ++i) writer.write(kApp, side, "Key" + std::to_string(i), "1");
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  for (const char* section : {"Child", "Parent"})
    for (int i = 0; i < kKeys; ++i)
      EXPECT_EQ(store.read(kApp, section, "Key" + std::to_string(i), "lost"), "1") << section << i;
}

}  // namespace
}  // namespace tessaly::platform
