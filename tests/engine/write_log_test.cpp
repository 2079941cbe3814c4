/*
 * Checks the Log: WriteLog writes one CRLF-ended line of items, but only while gLogOn is set and a
 * file is open. Open appends a run header after an empty line. FilePath picks the program folder
 * or, when that is not writable, a tessaly folder under the XDG state folder, creating it. A path
 * that cannot be opened leaves logging on with no file. Logged puts a temporary file into gLogFile
 * around a single write and returns what was written.
 */
#include "write_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "temp_folder.h"
#include "temporary_config_home.h"

namespace tessaly {
namespace {

using platform::ScopedEnvironmentVariable;
using testing_support::TempFolder;

std::string Logged(Log& log, void (*write)(Log&)) {
  std::FILE* file = std::tmpfile();
  // gLogFile is cleared again before the file is closed, so the Log is never left pointing at a
  // closed stream.
  log.gLogFile = file;
  write(log);
  log.gLogFile = nullptr;
  // After writing, the stream sits at its end. It is rewound so the read starts at the first byte.
  std::rewind(file);
  std::string text;
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

std::string FileText(const std::string& path) {
  const std::vector<uint8_t> bytes = testing_support::ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// kHeaderText is the exact block Open writes for kHeader. It starts with CRLF for the empty line
// and keeps the CRLFs inside the system description.
const RunHeader kHeader{QDateTime(QDate(2026, 12, 6), QTime(7, 20, 0)), "/d calls/a.vox",
                        "Platform: Linux\r\nVersion: 6.1\r\nBuild: 0"};
const std::string kHeaderText =
    "\r\n"
    "----------- 12-06-2026 07:20:00\r\n"
    "KORVAN(tm) Tessaly Version 2.0.15\r\n"
    "Tessaly Voice Message Player\r\n"
    "KORVAN\r\n"
    "Command switches [/d calls/a.vox]\r\n"
    "Operating system Platform: Linux\r\nVersion: 6.1\r\nBuild: 0\r\n";

TEST(WriteLog, WritesOneLineOfItemsOnlyWhileLoggingIsOn) {
  Log log;
  // gLogOn starts off, so nothing is written. Setting it to -1 turns it on.
  EXPECT_EQ(Logged(log, [](Log& l) { l.WriteLog({"NChannels     : ", int16_t{1}}); }), "");
  log.gLogOn = -1;
  // Numbers print with a sign slot and a trailing space: 1 becomes " 1 " after the label's own
  // space, and -5 becomes "-5 ". Strings print as they are.
  EXPECT_EQ(Logged(log,
                   [](Log& l) {
                     l.WriteLog({"NChannels     : ", int16_t{1}});
                   }),
            "NChannels     :  1 \r\n");
  EXPECT_EQ(Logged(log,
                   [](Log& l) {
                     l.WriteLog({"Error code [", int32_t{-5}, "]"});
                   }),
            "Error code [-5 ]\r\n");
  // CRLFs inside an item pass through unchanged, and the line still gets its own CRLF at the end.
  EXPECT_EQ(Logged(log, [](Log& l) { l.WriteLog({"two\r\nlines"}); }), "two\r\nlines\r\n");
}

TEST(WriteLog, EveryRunAppendsItsHeaderAfterAnEmptyLine) {
  TempFolder folder;
  const std::string path = folder.file("Tessaly.log");
  // Two runs on the same path both append, so the file holds two headers, each followed by its
  // run's line.
  for (int run = 0; run < 2; ++run) {
    Log log;
    log.Open(path, kHeader);
    EXPECT_TRUE(log.gLogOn);
    log.WriteLog({"run", int16_t(run)});
  }
  EXPECT_EQ(FileText(path), kHeaderText + "run 0 \r\n" + kHeaderText + "run 1 \r\n");
}

TEST(WriteLog, GoesToTheStateFolderWhereTheProgramsFolderIsNotWritable) {
  TempFolder folder;
  const std::string notAFolder = folder.file("program");
  testing_support::WriteBytes(notAFolder, {});
  struct Case {
    const char* what;
    std::string programFolder;
    std::string stateHome;  // empty: unset
    std::string expected;
  };
  const Case cases[] = {
      {"writable program folder", folder.path().string(), "", folder.file("Tessaly.log")},
      {"a file in its place", notAFolder, folder.file("state"),
       folder.file("state/tessaly/Tessaly.log")},
      {"missing", "/nonexistent/bin", folder.file("state"),
       folder.file("state/tessaly/Tessaly.log")},
      {"no XDG_STATE_HOME", "/nonexistent/bin", "",
       folder.file("home/.local/state/tessaly/Tessaly.log")},
  };
  // HOME is pointed into the temp folder, so the case with no XDG_STATE_HOME falls back to
  // ~/.local/state inside it.
  const ScopedEnvironmentVariable home("HOME", folder.file("home").c_str());
  for (const Case& c : cases) {
    const ScopedEnvironmentVariable state("XDG_STATE_HOME",
                                          c.stateHome.empty() ? nullptr : c.stateHome.c_str());
    EXPECT_EQ(Log::FilePath(c.programFolder), c.expected) << c.what;
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(c.expected).parent_path()))
        << c.what << ": the folder is made";
  }
}

// A log that cannot be opened, or a FIFO or folder in its place, leaves the log on with its
// lines skipped: nothing hangs, nothing is written there, the program goes on.
TEST(WriteLog, ALogThatCannotBeOpenedSkipsItsLines) {
  TempFolder folder;
  const std::string fifo = folder.file("fifo.log");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directory(folder.file("folder.log"));
  // The three paths are a FIFO, a folder, and a file in a folder that does not exist. After each
  // one, a write must simply be skipped.
  for (const std::string& path : {fifo, folder.file("folder.log"), folder.file("no/such/x.log")}) {
    Log log;
    log.Open(path, kHeader);
    EXPECT_TRUE(log.gLogOn) << path;
    EXPECT_EQ(log.gLogFile, nullptr) << path;
    log.WriteLog({"skipped"});
  }
}

}  // namespace
}  // namespace tessaly
