#include "write_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace tessaly {
namespace {

std::string Logged(Log& log, void (*write)(Log&)) {
  std::FILE* file = std::tmpfile();
  log.gLogFile = file;
  write(log);
  log.gLogFile = nullptr;
  std::rewind(file);
  std::string text;
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

TEST(WriteLog, WritesOneLineOfItemsOnlyWhileLoggingIsOn) {
  Log log;
  EXPECT_EQ(Logged(log, [](Log& l) { l.WriteLog({"NChannels     : ", int16_t{1}}); }), "");
  log.gLogOn = -1;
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
  EXPECT_EQ(Logged(log, [](Log& l) { l.WriteLog({"two\r\nlines"}); }), "two\r\nlines\r\n");
}

}  // namespace
}  // namespace tessaly
