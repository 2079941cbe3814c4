// The diagnostic log. Each WriteLog call writes one line of items back to back: a text as it
// stands, a number as a blank (or its minus sign), its digits and one trailing blank; lines end
// with CR LF. While gLogOn is false nothing is written.
#pragma once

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

class Log {
 public:
  Log() = default;
  ~Log() { Close(); }
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void WriteLog(std::initializer_list<LogItem> items);
  void Close();

  int16_t gLogOn = 0;
  std::FILE* gLogFile = nullptr;  // null when the log could not be opened: lines are then skipped
};

}  // namespace tessaly
