/*
 * Checks the text made from numbers: money in three styles, the suffixes that stand for powers of
 * a thousand, and the choice of singular or plural. The money tests share a fixture that sets the
 * locale before each test and resets it afterwards, since separators and symbols follow the
 * culture. The suffix and plural tests do without it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/Culture.h"
#include "scores/NumberFormat.h"

namespace {

class NumberFormat : public ::testing::Test {
 protected:
  void SetUp() override { platform::setLocaleForTests("en_US"); }
  void TearDown() override { platform::setLocaleForTests(""); }
};

}  // namespace

TEST_F(NumberFormat, MoneyStylesBelowAndAboveTheirThresholds) {
  struct Case {
    double value;
    const char* normal;
    const char* shortForm;
    const char* trunc;
  };
  // The short style abbreviates from a thousand, the others from a million. The short style rounds
  // to seven digits before it picks the suffix: 999999.99 becomes 1,000,000 and shows $1.0M, while
  // 999999 already fits, stays in thousands and shows $1000.0K.
  const Case cases[] = {
      {0, "$0.00", "$0", "0"},
      {-0.0, "$0.00", "$0", "0"},
      {0.5, "$0.50", "$0.50", "$1"},  // halves round away from zero
      {12.345, "$12.35", "$12.35", "$12"},
      {999.99, "$999.99", "$999.99", "$1,000"},
      {5000, "$5,000.00", "$5.0K", "$5,000"},
      {999999, "$999,999.00", "$1000.0K", "$999,999"},  // 999.999 thousand, one decimal
      {999999.99, "$999,999.99", "$1.0M", "$1,000,000"},
      {1234567, "$1.235M", "$1.2M", "$1M"},
      {12345678, "$12.346M", "$12.3M", "$12M"},
      {1500000, "$1.500M", "$1.5M", "$2M"},
      // 1.2345645E+008 has a half in its seventh digit: rounded away from zero, as
      // every style rounds, it is 1.234565 and shows 123.457.
      {123456450, "$123.457M", "$123.5M", "$123M"},
      {999999999, "$1.000B", "$1.0B", "$1B"},  // seven digits round up to the next thousand
      {1e9, "$1.000B", "$1.0B", "$1B"},
      {4.2e12, "$4.200T", "$4.2T", "$4T"},
      {1e15, "$1.000aa", "$1.0aa", "$1aa"},
      {2.5e17, "$250.000aa", "$250.0aa", "$250aa"},
      {1e18, "$1.000ab", "$1.0ab", "$1ab"},
      {std::numeric_limits<double>::max(), "$179.769dt", "$179.8dt", "$180dt"},
      {-1234.5, "$-1,234.50", "-$1,234.50", "$-1,235"},  // negatives never abbreviate
      {-5e9, "$-5,000,000,000.00", "-$5,000,000,000.00", "$-5,000,000,000"},
      // Not numbers and infinities have no thousand to abbreviate by.
      {std::numeric_limits<double>::infinity(), "$∞", "$∞", "$∞"},
      {std::numeric_limits<double>::quiet_NaN(), "$NaN", "$NaN", "$NaN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Utilities::ToNormalString(c.value), c.normal);
    EXPECT_EQ(Utilities::ToShortString(c.value), c.shortForm);
    EXPECT_EQ(Utilities::ToTruncString(c.value), c.trunc);
  }
}

TEST_F(NumberFormat, StylesFollowTheCulture) {
  // Replaces the fixture's en_US for this test. Only the short style's plain amounts take the
  // culture's own currency symbol and its place; the others keep a leading "$" and change just the
  // separators.
  platform::setLocaleForTests("de_DE");
  EXPECT_EQ(Utilities::ToNormalString(1234.5), "$1.234,50");
  EXPECT_EQ(Utilities::ToShortString(12.5), "12,50\u00a0€");
  EXPECT_EQ(Utilities::ToNormalString(1234567), "$1,235M");
  EXPECT_EQ(Utilities::ToTruncString(1234567), "$1M");
}

TEST(NumberFormatNames, SuffixTable) {
  const auto& names = Utilities::names();
  struct Case {
    std::size_t index;
    const char* text;
  };
  // Two-letter names start at index 5 and count in base 26: "dt" is 5 + 3 * 26 + 19 = 102.
  const Case cases[] = {{0, ""},   {1, "K"},   {2, "M"},   {3, "B"},    {4, "T"},   {5, "aa"},
                        {6, "ab"}, {30, "az"}, {31, "ba"}, {102, "dt"}, {680, "zz"}};
  for (const Case& c : cases) EXPECT_EQ(names[c.index], c.text) << c.index;
}

TEST(NumberFormatPluralize, OnlyOneIsSingular) {
  // The last value is 2^32 + 1, whose low 32 bits are 1, so a count narrowed to 32 bits would
  // wrongly read as singular.
  const std::int64_t plural[] = {
      0, 2, -1, 11, std::numeric_limits<std::int64_t>::min(), std::int64_t{1} << 32 | 1};
  EXPECT_EQ(Utilities::Pluralize(1, "game", "games"), "game");
  for (std::int64_t n : plural) EXPECT_EQ(Utilities::Pluralize(n, "game", "games"), "games") << n;
}
