/*
 * Checks how values become JSON text and how decimal text becomes a number. Tables pair an input
 * with its exact expected output, covering number form, string escapes and unquoted text. The last
 * test repeats number parsing and writing under several C locales.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/Json.h"
#include "engine/NumberText.h"

using engine::Json;

// Answers show numbers as they were meant: floats by their own shortest decimal,
// whole values without a fraction, also inside arrays and objects.
TEST(Json, LinesWriteNumbersInTheirShortestForm) {
  // The element type matters: 0.1f widened to double is 0.10000000149011612, so a plain double
  // print would fail the first row. The largest 64-bit integer must not pass through a double
  // either, which would round it up to 18446744073709551616.
  struct Case {
    Json value;
    const char* line;
  } cases[] = {
      {0.1f, "0.1"},
      {-12.375f, "-12.375"},
      {400.0f, "400"},
      {-0.0, "0"},
      {100.0, "100"},
      {6.5, "6.5"},
      {1.0 / 3, "0.3333333333333333"},
      {1e-7, "1e-07"},
      {1e20f, "1e+20"},
      {1.0000001f, "1.0000001"},  // eight digits: seven read back as 1
      {3.1415927f, "3.1415927"},
      {-2.5e-6f, "-2.5e-06"},
      {std::nan(""), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
      {std::uint64_t{18446744073709551615u}, "18446744073709551615"},
      {Json{{"ok", true}, {"a", {0.5f, 2.0, Json{{"x", 0.25f}}}}},
       R"({"ok":true,"a":[0.5,2,{"x":0.25}]})"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::jsonLine(c.value), c.line) << c.line;
}

// Valid multi-byte characters pass through unescaped. Each stray byte, here FF and a C3 with
// nothing after it, becomes the three bytes of U+FFFD, so the output stays valid UTF-8.
TEST(Json, LinesKeepUtf8EscapeControlsAndReplaceBrokenBytes) {
  struct Case {
    const char* text;
    const char* line;
  } cases[] = {
      {"a\nb\t\x01", R"("a\nb\t\u0001")"},
      {"A \"q\" \\ b", R"("A \"q\" \\ b")"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
       "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
      {"x\xFFy\xC3", "\"x\xEF\xBF\xBDy\xEF\xBF\xBD\""},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::jsonLine(c.text), c.line) << c.line;
}

TEST(Json, TextIsAStringUnquotedAndAnythingElseAsWritten) {
  EXPECT_EQ(engine::jsonText("Two \"Words\""), "Two \"Words\"");
  EXPECT_EQ(engine::jsonText(Json::parse("[1, 0.5, true]")), "[1,0.5,true]");
  EXPECT_EQ(engine::jsonText(2.5f), "2.5");
  EXPECT_EQ(engine::jsonText(nullptr), "null");
}

// The driver's numbers read alike in every locale, and only decimal numbers read.
TEST(NumberText, ParsesDecimalsWhateverTheLocale) {
  const char* locales[] = {"C", "de_DE.UTF-8", "fr_FR.UTF-8"};
  for (const char* name : locales) {
    // setlocale returns null and changes nothing when the locale is missing, so that round is
    // skipped.
    if (!std::setlocale(LC_ALL, name)) continue;  // not installed here
    SCOPED_TRACE(name);
    EXPECT_EQ(engine::parseDouble("0.5"), 0.5);
    EXPECT_EQ(engine::parseDouble("-12.375"), -12.375);
    EXPECT_EQ(engine::parseDouble("+3"), 3.0);
    EXPECT_EQ(engine::parseDouble("1e-7"), 1e-7);
    EXPECT_EQ(engine::parseDouble(".5"), 0.5);
    EXPECT_EQ(engine::parseDouble("2."), 2.0);
    EXPECT_EQ(engine::jsonLine(Json{0.1f, -12.375f}), "[0.1,-12.375]");
    // The whole text must be a number: spaces, trailing characters and a decimal comma are refused
    // even where the locale writes one, and 1e999 because it exceeds the range of a double.
    for (const char* bad : {"", " 1", "1 ", "0,5", "1e", "e5", ".", "-", "0x10", "inf", "nan",
                            "1e999", "1.5x", "--1"})
      EXPECT_FALSE(engine::parseDouble(bad)) << bad;
  }
  // The locale belongs to the whole process, so it is put back for tests that run later.
  std::setlocale(LC_ALL, "C");
}
