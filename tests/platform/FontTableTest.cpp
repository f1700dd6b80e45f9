#include <gtest/gtest.h>

#include <sstream>

#include "platform/FontTable.h"

using platform::FontTable;

namespace {

FontTable tableOf(const std::string& text, std::size_t* skipped = nullptr) {
  FontTable t;
  std::istringstream in(text);
  const std::size_t n = t.read(in);
  if (skipped) *skipped = n;
  return t;
}

}  // namespace

// The first font of the weight asked that has the character, then the other weight;
// the spans' ends belong to them, and a font let through by nobody is passed over.
TEST(FontTable, FindsTheFirstFontOfTheWeightThatHasTheCharacter) {
  const FontTable t = tableOf(
      "Arabic-Regular.ttf r 600-6ff,fb50-fdff\n"
      "Arabic-Bold.ttf b 600-6ff\n"
      "Cjk.ttf r 20-7e,4e00-9fff,ac00-d7a3\n"
      "Wide.ttf r 600-600,4e00-4e00\n");
  ASSERT_EQ(t.fonts().size(), 4u);
  auto any = [](std::size_t) { return true; };
  struct Case {
    char32_t c;
    bool bold;
    int font;
  } cases[] = {
      {U'\u0627', false, 0},  {U'\u0627', true, 1},   {U'\u0600', false, 0},
      {U'\u06ff', true, 1},   {U'\u0700', false, -1}, {U'\ufb50', true, 0},  // only regular
      {U'\u660e', false, 2},  {U'\u660e', true, 2},   {U'\u9fff', false, 2},
      {U'\ua000', false, -1}, {U'\uac00', false, 2},  {U'\U0001f600', false, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(t.find(c.c, c.bold, any), c.font) << std::hex << static_cast<unsigned>(c.c);
  // A font that failed to arrive leaves its characters to the next that has them.
  EXPECT_EQ(t.find(U'\u4e00', false, [](std::size_t i) { return i != 2; }), 3);
  EXPECT_EQ(t.find(U'\u4e01', false, [](std::size_t i) { return i != 2; }), -1);
}

// Lines that are not a font's are skipped whole: a path for a name (the page fetches
// by name), an unknown weight, a span out of order or beyond Unicode, junk.
TEST(FontTable, SkipsBadLinesWhole) {
  std::size_t skipped = 0;
  const FontTable t = tableOf(
      "Good.ttf r 41-5a,61-7a\n"
      "../secret r 41-5a\n"
      "sub/dir.ttf r 41-5a\n"
      ".hidden r 41-5a\n"
      "Weight.ttf x 41-5a\n"
      "Reversed.ttf r 5a-41\n"
      "Beyond.ttf r 41-110000\n"
      "Junk.ttf r 41-5a,zz\n"
      "Missing.ttf r\n"
      "Extra.ttf r 41-5a more\n"
      "\n"
      "Unsorted.ttf b 100-1ff,41-5a\n",
      &skipped);
  EXPECT_EQ(skipped, 9u);
  ASSERT_EQ(t.fonts().size(), 2u);
  EXPECT_EQ(t.fonts()[0].file, "Good.ttf");
  EXPECT_EQ(t.fonts()[1].file, "Unsorted.ttf");
  EXPECT_TRUE(t.fonts()[1].has(U'A'));
  EXPECT_TRUE(t.fonts()[1].has(U'\u01ff'));
  EXPECT_FALSE(t.fonts()[1].has(U'a'));
}
