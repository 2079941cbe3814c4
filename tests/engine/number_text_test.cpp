/*
 * Exercises the number helpers the engine uses to read and print values typed by users or stored
 * in settings. The lenient reader takes the longest number at the start of a text and yields 0 for
 * anything unreadable or not finite. The rounders round halves to even and give nullopt when the
 * result does not fit. The strict reader refuses any text that is not a whole number, and the
 * shortest-text writers give text that reads back exactly. Further tests check that reading does
 * not follow the C numeric locale, and that FormatTime writes padded hours, minutes and seconds.
 */
#include "number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

#include "format_time.h"
#include "temp_folder.h"

namespace tessaly {
namespace {

TEST(NumberText, LenientReadingTakesTheLongestLeadingNumber) {
  // Three hundred hex F digits make a value near 2^1200, far above the largest double (about
  // 2^1024), so the lenient reader must give 0 for it.
  const std::string hugeHex = "&H" + std::string(300, 'F');
  struct Case {
    std::string text;
    double want;
  };
  // Spaces inside a number are skipped (" 1 2 " is 12, "- 1 e 2" is -100). "&H" and "&O" read hex
  // and octal in either case, and D works as an exponent mark ("2D2" is 200). A carriage return
  // stops the reading ("1\r2" is 1). Overflow and underflow both give 0.
  const Case cases[] = {
      {"5", 5},          {" 1 2 ", 12}, {"7.5", 7.5},  {"-3", -3},     {"+4", 4},
      {"", 0},           {"abc", 0},    {"12abc", 12}, {"1.2.3", 1.2}, {"&H1F", 31},
      {"&o17", 15},      {"&h 1f", 31}, {"&H", 0},     {"&O9", 0},     {"1e3", 1000},
      {"2D2", 200},      {"3e", 3},     {".5", 0.5},   {"-", 0},       {"\t8\n", 8},
      {"- 1 e 2", -100}, {"1\r2", 1},   {"1e999", 0},  {"1e-999", 0},  {hugeHex, 0},
  };
  for (const Case& c : cases) {
    const double got = LenientNumber(c.text);
    // Each result must be finite, so an overflow such as "1e999" must not come back as infinity.
    EXPECT_TRUE(std::isfinite(got)) << c.text;
    EXPECT_DOUBLE_EQ(got, c.want) << c.text;
  }
}

TEST(NumberText, RoundsHalvesToEvenAndRefusesWhatDoesNotFit) {
  EXPECT_EQ(RoundToInt16(2.5), 2);
  EXPECT_EQ(RoundToInt16(3.5), 4);
  EXPECT_EQ(RoundToInt16(-2.5), -2);
  EXPECT_EQ(RoundToInt16(32767.4), 32767);
  // 32767.5 rounds to the even 32768, one past the 16-bit maximum, so there is no value, while
  // -32768.5 rounds to the even -32768, which fits.
  EXPECT_EQ(RoundToInt16(32767.5), std::nullopt);
  EXPECT_EQ(RoundToInt16(-32768.5), -32768);
  EXPECT_EQ(RoundToInt32(1e12), std::nullopt);
  EXPECT_EQ(LenientInt16("7.6"), 8);
  // 99999 is above 32767, so the lenient 16-bit reading falls back to 0, whereas "7.6" rounds to
  // 8.
  EXPECT_EQ(LenientInt16("99999"), 0);
}

TEST(NumberText, CanonicalTextIsTheShortestThatReadsBack) {
  struct Case {
    const char* stored;
    const char* want;
  };
  const Case cases[] = {
      {"0120", "120"}, {"1.50", "1.5"}, {"x", "0"},        {"-0", "0"},
      {"-3", "-3"},    {"&HFF", "255"}, {"1e21", "1e+21"},
  };
  // Each stored text goes through the lenient reader first, so "&HFF" becomes 255 and "x" becomes
  // 0 before printing.
  for (const Case& c : cases) EXPECT_EQ(ShortestNumberText(LenientNumber(c.stored)), c.want);
  EXPECT_EQ(ShortestSingleText(0.1f), "0.1");
  EXPECT_EQ(ShortestSingleText(1440.0f), "1440");
  EXPECT_EQ(StrictSingle(ShortestSingleText(123.456f)), 123.456f);
}

TEST(NumberText, StrictConversionAcceptsOnlyAWholeNumber) {
  struct Case {
    const char* text;
    std::optional<float> want;
  };
  const Case cases[] = {
      {" 12.5 ", 12.5f}, {"-300", -300.0f}, {"&H10", 16.0f}, {"1e3", 1000.0f},
      {"12px", {}},      {"", {}},          {"  ", {}},      {"1 2", {}},
      {"&H", {}},        {"Top", {}},       {"1e39", {}},    {"1e999", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(StrictSingle(c.text), c.want) << c.text;
}

// A numeric locale with a decimal comma: an installed one, or else one compiled for the test
// from the system's locale sources into `scratch`. False when neither is at hand.
bool SetCommaLocale(const testing_support::TempFolder& scratch) {
  // Installed locales are tried first, so localedef runs only when none of them exists.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
    if (std::setlocale(LC_NUMERIC, name)) return true;
  const std::string compile =
      "localedef -c -i de_DE -f UTF-8 '" + scratch.file("de_DE.UTF-8") + "' >/dev/null 2>&1";
  // std::system returns -1 only when no shell can be run; a localedef that fails still falls
  // through, and the setlocale below decides.
  if (std::system(compile.c_str()) == -1) return false;
  ::setenv("LOCPATH", scratch.path().c_str(), 1);
  const bool set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  ::unsetenv("LOCPATH");
  return set;
}

// Qt sets the process's locale from the user's environment; a German one makes strtod stop at
// the decimal point.
TEST(NumberText, ReadingDoesNotDependOnTheLocale) {
  const testing_support::TempFolder scratch;
  // The name is copied at once because setlocale may overwrite the string it returns on its next
  // call.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  if (!SetCommaLocale(scratch)) GTEST_SKIP() << "no locale with a decimal comma can be had";
  const std::string point = std::localeconv()->decimal_point;
  const double lenient = LenientNumber("7.5");
  const std::optional<float> strict = StrictSingle("7.5");
  // The old locale is restored before any ASSERT, because a failed ASSERT returns at once and
  // would leave the process with a decimal comma.
  std::setlocale(LC_NUMERIC, before.c_str());
  ASSERT_EQ(point, ",");
  EXPECT_EQ(lenient, 7.5);
  EXPECT_EQ(strict, 7.5f);
}

TEST(FormatTime, WritesHoursMinutesSeconds) {
  struct Case {
    double seconds;
    const char* want;
  };
  const Case cases[] = {
      {0, " 00:00:00 "},   {59.5, " 00:01:00 "},    {60.5, " 00:01:00 "}, {3725.4, " 01:02:05 "},
      {2.5, " 00:00:02 "}, {360000, " 100:00:00 "}, {-4, " 00:00:00 "},   {0.0 / 0.0, " 00:00:00 "},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatTime(c.seconds), c.want) << c.seconds;
}

}  // namespace
}  // namespace tessaly
