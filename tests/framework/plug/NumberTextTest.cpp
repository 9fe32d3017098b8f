/*
 * Checks number formatting and parsing against the C library in the C locale, then against fixed
 * texts under a German locale where the library itself would use a comma. FixedText and
 * GeneralText are compared with printf, ReadNumber with strtod, and ReadTypedNumber with a table
 * of accepted and refused texts. The locale is state of the whole process, so the comparisons with
 * printf and strtod rely on DecimalCommaLocale putting the former one back when a test ends.
 */
#include "framework/plug/NumberText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "tests/framework/plug/DecimalCommaLocale.h"

namespace {

const double kValues[] = {0.0,      -0.0,     2.5,       -7.6609694, 20000.0,   0.0000004,
                          0.0000005, -0.04,   0.125,     0.375,      1e-7,      123456789.0,
                          1e21,     -DBL_MAX, DBL_MIN,   INFINITY,   -INFINITY, NAN};

// The longest text here is -DBL_MAX with 12 decimals: a sign, 309 digits, a point and 12 more
// digits, 323 characters, which fits the buffer.
std::string Printf(const char* format, double value) {
  char text[512];
  std::snprintf(text, sizeof text, format, value);
  return text;
}
// Each * in a format takes an int ahead of the value: one for the precision here, width and then
// precision in the overload below.
std::string Printf(const char* format, int a, double value) {
  char text[512];
  std::snprintf(text, sizeof text, format, a, value);
  return text;
}
std::string Printf(const char* format, int a, int b, double value) {
  char text[512];
  std::snprintf(text, sizeof text, format, a, b, value);
  return text;
}

// The texts are the C library's own in the C locale, byte for byte: presets,
// readouts and the command's figures read as they always have.
TEST(NumberText, WritesWhatPrintfWritesInTheCLocale) {
  for (const double v : kValues) {
    SCOPED_TRACE(v);
    for (const int decimals : {0, 1, 2, 6, 12})
      EXPECT_EQ(FixedText(v, decimals), Printf("%.*f", decimals, v)) << decimals;
    // printf treats a negative precision as if none were given, so 2.5 becomes "2.500000".
    EXPECT_EQ(FixedText(v, -1), Printf("%.*f", -1, v));
    // A width is a minimum: 2 must not cut "2.5" short, while 12 pads it with blanks on the left.
    for (const int width : {0, 2, 12})
      EXPECT_EQ(FixedText(v, 1, width), Printf("%*.*f", width, 1, v)) << width;
    EXPECT_EQ(GeneralText(v), Printf("%g", v));
  }
}

TEST(NumberText, ReadsWhatStrtodReadsInTheCLocale) {
  // Some of these are read only in part: "1e" gives 1 and leaves the e, and "2,5" stops at the
  // comma. "0x10" is read whole as hexadecimal 16, and "1e400" overflows to infinity.
  for (const char* text : {"2.5", "  -7.25dB", "+3", "1e3", "1E-2x", ".5", "5.", "1e", "0x10",
                           "inf", "-Infinity", "nan", "1e400", "-1e-400", "", " ", "abc", "-",
                           "2,5", "20000.000000"}) {
    SCOPED_TRACE(text);
    char* end = nullptr;
    const double expected = std::strtod(text, &end);
    // Starts at -1 so that a text without a number shows ReadNumber storing 0 instead of leaving
    // the variable alone.
    double value = -1.0;
    const size_t read = ReadNumber(text, value);
    EXPECT_EQ(read, static_cast<size_t>(end - text));
    // NaN compares unequal even to itself, so it needs its own check.
    if (std::isnan(expected)) EXPECT_TRUE(std::isnan(value));
    else EXPECT_EQ(value, read == 0 ? 0.0 : expected);
  }
  double value = 0.0;
  EXPECT_EQ(ReadNumber(std::string_view("12.5", 2), value), 2u);  // stops at the view's end
  EXPECT_EQ(value, 12.0);
}

TEST(NumberText, KeepsThePointUnderADecimalCommaLocale) {
  DecimalCommaLocale german;
  // Without a comma locale really in force, the checks below would pass and prove nothing.
  ASSERT_TRUE(german.Active());
  EXPECT_EQ(FixedText(2.5, 6), "2.500000");
  EXPECT_EQ(FixedText(-7.6609694, 6), "-7.660969");
  EXPECT_EQ(FixedText(3.0, 1, 5), "  3.0");
  EXPECT_EQ(GeneralText(0.125), "0.125");
  EXPECT_EQ(GeneralText(1e-7), "1e-07");
  double value = 0.0;
  EXPECT_EQ(ReadNumber("2.5", value), 3u);
  EXPECT_EQ(value, 2.5);
  EXPECT_EQ(ReadNumber("-7.660969 dB", value), 9u);
  EXPECT_EQ(value, -7.660969);
  EXPECT_EQ(ReadNumber("3,25", value), 1u);  // a comma ends the number, as in the C locale
  EXPECT_EQ(value, 3.0);
}

// A typed text is one number, with a point or a comma, and an optional unit,
// or it is refused: a text read in part would set another value than the
// one meant. The same under a decimal-comma locale.
TEST(NumberText, ReadsATypedTextWholeOrNotAtAll) {
  struct Case {
    const char* text;
    bool read;
    double value;
  };
  // Stricter than ReadNumber, which takes "0x10", "inf" and the leading 1 of "1 000"; all three
  // are refused here. An exponent is still read before a unit, so "2,5e-1dB" is 0.25 with the unit
  // dB.
  const Case cases[] = {
      {"5", true, 5.0},          {"5,5", true, 5.5},       {"-5,5", true, -5.5},
      {"5.5", true, 5.5},        {"+2.5", true, 2.5},      {",5", true, 0.5},
      {"5.", true, 5.0},         {"  -7.25  ", true, -7.25}, {"5 dB", true, 5.0},
      {"5dB", true, 5.0},        {"50 %", true, 50.0},     {"50%", true, 50.0},
      {"-7,25 dB ", true, -7.25}, {"1e3", true, 1000.0},  {"2,5e-1dB", true, 0.25},
      {"5e", true, 5.0},  // "e" as a unit
      {"", false, 0},            {"  ", false, 0},         {"abc", false, 0},
      {"nan", false, 0},         {"inf", false, 0},        {"-", false, 0},
      {",", false, 0},           {"dB 5", false, 0},       {"1.5.5", false, 0},
      {"1,5.5", false, 0},       {"5,,5", false, 0},       {"1 000", false, 0},
      {"5 5", false, 0},         {"5 dB 5", false, 0},     {"5 d B", false, 0},
      {"5dB5", false, 0},        {"0x10", false, 0},       {"-0x10", false, 0},
      {"0xA", false, 0},         {"0X", false, 0},         {"--5", false, 0},
      {"5-", false, 0},          {"5 µs", false, 0},
  };
  for (const bool german : {false, true}) {
    // Built only for the second pass and destroyed at the end of it, so the first pass runs in the
    // C locale and a failed assertion still restores it.
    std::optional<DecimalCommaLocale> locale;
    if (german) {
      locale.emplace();
      ASSERT_TRUE(locale->Active());
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string("\"") + c.text + "\"" + (german ? " under de_DE" : ""));
      // A refusal must leave the caller's variable untouched, unlike ReadNumber, which stores 0
      // when it reads nothing.
      double value = -99.0;
      EXPECT_EQ(ReadTypedNumber(c.text, value), c.read);
      EXPECT_EQ(value, c.read ? c.value : -99.0);
    }
  }
}

TEST(NumberText, TheLocaleComesBackAfterward) {
  // Copied into a string because a later setlocale call may overwrite the text its pointer leads
  // to.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  {
    DecimalCommaLocale german;
    ASSERT_TRUE(german.Active());
  }
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
  // Formatting a number shows that the decimal point itself is back, beyond the locale's name.
  EXPECT_EQ(Printf("%.1f", 2.5), "2.5");
}

}  // namespace
