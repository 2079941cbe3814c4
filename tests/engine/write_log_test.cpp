#include "write_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace tessaly {
namespace {

std::string Logged(void (*write)()) {
  std::FILE* file = std::tmpfile();
  gLogFile = file;
  write();
  gLogFile = nullptr;
  std::rewind(file);
  std::string text;
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

TEST(WriteLog, WritesOneLineOfItemsOnlyWhileLoggingIsOn) {
  gLogOn = 0;
  EXPECT_EQ(Logged([] { WriteLog({"NChannels     : ", int16_t{1}}); }), "");
  gLogOn = -1;
  EXPECT_EQ(Logged([] { WriteLog({"NChannels     : ", int16_t{1}}); }),
            "NChannels     :  1 \r\n");
  EXPECT_EQ(Logged([] { WriteLog({"Error code [", int32_t{-5}, "]"}); }), "Error code [-5 ]\r\n");
  EXPECT_EQ(Logged([] { WriteLog({"two\r\nlines"}); }), "two\r\nlines\r\n");
  gLogOn = 0;
}

}  // namespace
}  // namespace tessaly
