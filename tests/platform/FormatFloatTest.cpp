/*
 * Tables of format, value and expected text pin down how FormatFloat rounds, signs and pads a
 * number, and separate tests cover the decimal separator and values that are not finite.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/SysUtils.h"

// The tests run with the C locale, whose decimal separator is the point.
TEST(FormatFloat, OneDigitFormatsOfTheValueLabels) {
  struct Case {
    const char* format;
    double value;
    const char* text;
  };
  // Halves round away from zero on the decimal digits: 0.15 gives 0.2 although the nearest double
  // lies just below 0.15. A value that rounds to zero loses its minus sign, as -0.04 does, and a
  // section after a semicolon formats negatives without adding one.
  const Case cases[] = {
      {"0.0", -3.0, "-3.0"}, {"0.0", -2.0, "-2.0"},     {"0.0", -1.0, "-1.0"}, {"0.0", 0.0, "0.0"},
      {"+0.0", 1.0, "+1.0"}, {"+0.0", 2.0, "+2.0"},     {"+0.0", 3.0, "+3.0"}, {"0.0", 2.25, "2.3"},
      {"0.0", 0.15, "0.2"},  {"0.0", 9.96, "10.0"},     {"0.0", -0.04, "0.0"}, {"0.00", 0.5, "0.50"},
      {"#.#", 0.0, ""},      {"0", 7.6, "8"},           {"000", 7.0, "007"},   {"0.0;(0.0)", -1.5, "(1.5)"},
      {"0.#", 2.0, "2"},     {"'v='0.0", 1.0, "v=1.0"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFloat(c.format, c.value), c.text) << c.format << " " << c.value;
}

TEST(FormatFloat, TheDecimalSeparatorComesFromTheSettings) {
  const TFormatSettings comma{','};
  EXPECT_EQ(FormatFloat("0.0", -3.0, comma), "-3,0");
  EXPECT_EQ(FormatFloat("+0.0", 2.0, comma), "+2,0");
  EXPECT_EQ(FormatFloat("0", 2.0, comma), "2") << "no separator without fraction digits";
}

TEST(FormatFloat, NonFiniteValuesHaveFixedTexts) {
  EXPECT_EQ(FormatFloat("0.0", std::numeric_limits<double>::infinity()), "INF");
  EXPECT_EQ(FormatFloat("0.0", -std::numeric_limits<double>::infinity()), "-INF");
  EXPECT_EQ(FormatFloat("0.0", std::numeric_limits<double>::quiet_NaN()), "NAN");
  // 1e300 has 301 integer digits; the separator and one fraction digit make 303.
  EXPECT_EQ(FormatFloat("0.0", 1e300).size(), 303u) << "every integer digit";
}
