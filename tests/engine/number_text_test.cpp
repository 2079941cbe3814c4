#include "number_text.h"

#include <gtest/gtest.h>

#include "format_time.h"

namespace tessaly {
namespace {

TEST(NumberText, LenientReadingTakesTheLongestLeadingNumber) {
  struct Case {
    const char* text;
    double want;
  };
  const Case cases[] = {
      {"5", 5},        {" 1 2 ", 12},   {"7.5", 7.5},      {"-3", -3},    {"+4", 4},
      {"", 0},         {"abc", 0},      {"12abc", 12},     {"1.2.3", 1.2}, {"&H1F", 31},
      {"&o17", 15},    {"1e3", 1000},   {"2D2", 200},      {"3e", 3},     {".5", 0.5},
      {"-", 0},        {"\t8\n", 8},    {"1e999", 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(LenientNumber(c.text), c.want) << c.text;
}

TEST(NumberText, RoundsHalvesToEvenAndRefusesWhatDoesNotFit) {
  EXPECT_EQ(RoundToInt16(2.5), 2);
  EXPECT_EQ(RoundToInt16(3.5), 4);
  EXPECT_EQ(RoundToInt16(-2.5), -2);
  EXPECT_EQ(RoundToInt16(32767.4), 32767);
  EXPECT_EQ(RoundToInt16(32767.5), std::nullopt);
  EXPECT_EQ(RoundToInt16(-32768.5), -32768);
  EXPECT_EQ(RoundToInt32(1e12), std::nullopt);
  EXPECT_EQ(LenientInt16("7.6"), 8);
  EXPECT_EQ(LenientInt16("99999"), 0);
}

TEST(NumberText, ShortestAndStrictTexts) {
  EXPECT_EQ(ShortestNumberText(LenientNumber("0120")), "120");
  EXPECT_EQ(ShortestNumberText(LenientNumber("1.50")), "1.5");
  EXPECT_EQ(ShortestNumberText(LenientNumber("x")), "0");
  EXPECT_EQ(StrictNumber(" 12.5 "), 12.5);
  EXPECT_EQ(StrictNumber("12px"), std::nullopt);
  EXPECT_EQ(StrictNumber(""), std::nullopt);
}

TEST(FormatTime, WritesHoursMinutesSeconds) {
  struct Case {
    double seconds;
    const char* want;
  };
  const Case cases[] = {
      {0, " 00:00:00 "},        {59.5, " 00:01:00 "},  {60.5, " 00:01:00 "},
      {3725.4, " 01:02:05 "},   {2.5, " 00:00:02 "},   {360000, " 100:00:00 "},
      {-4, " 00:00:00 "},       {0.0 / 0.0, " 00:00:00 "},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatTime(c.seconds), c.want) << c.seconds;
}

}  // namespace
}  // namespace tessaly
