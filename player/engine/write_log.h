// The diagnostic log. Each WriteLog call writes one line of items back to back: a text as it
// stands, a number as a blank (or its minus sign), its digits and one trailing blank; lines end
// with CR LF. While gLogOn is false nothing is written; while the file could not be opened,
// lines are skipped and nothing else changes.
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

namespace tessaly {

class LogItem {
 public:
  LogItem(const char* text) : text_(text) {}                           // NOLINT
  LogItem(const std::string& text) : text_(text) {}                    // NOLINT
  LogItem(const QString& text) : text_(text.toStdString()) {}          // NOLINT
  LogItem(int16_t number) : LogItem(static_cast<int32_t>(number)) {}   // NOLINT
  LogItem(int32_t number);                                             // NOLINT
  LogItem(uint32_t number) : LogItem(static_cast<int32_t>(number)) {}  // NOLINT
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// What the run header says besides the program's own name and version.
struct RunHeader {
  QDateTime started;
  std::string commandSwitches;  // the arguments as received
  std::string osDescription;    // three lines joined by CR LF
};

class Log {
 public:
  Log() = default;
  ~Log() { Close(); }
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  // "Tessaly.log" in the program's folder; where that folder is not writable (a system-wide
  // install), the user's state folder, which is created: a log must be findable where support
  // staff are told to look, and never depend on rights the user lacks.
  static std::string FilePath(const std::string& programFolder);

  // Turns the log on for this run, opens `path` for appending and writes the run header.
  void Open(const std::string& path, const RunHeader& header);
  void WriteLog(std::initializer_list<LogItem> items);
  void Close();

  int16_t gLogOn = 0;
  std::FILE* gLogFile = nullptr;  // null when the log could not be opened: lines are then skipped
};

}  // namespace tessaly
