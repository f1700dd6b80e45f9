// Fitting labels: shrink to the least size, then cut with an ellipsis.
#include <gtest/gtest.h>

#include "engine/TextFit.h"
#include "engine/Utf8.h"

using namespace engine;

namespace {

// Every character is half the font size wide, the ellipsis too.
float halfEm(std::string_view line, float size) {
  return static_cast<float>(utf8::length(line)) * size / 2;
}

}  // namespace

TEST(TextFit, ShrinkKeepsTheLinesWithinTheHeight) {
  auto skip = [](float size) { return size * 1.25f; };
  // Two lines of 20 need 50 units; 40 units of height take size 16, width to spare.
  FittedText f = fitText("Uses Wild Cards\nPlays", 20, 10, TextFit::Shrink, 400, halfEm, 40, skip);
  EXPECT_EQ(f.fontSize, 16);
  EXPECT_EQ(f.text, "Uses Wild Cards\nPlays");
  // From a huge size straight down to the one the height takes (20 * 1.25 * 2 = 50).
  f = fitText("ab\ncd", 1e8f, 10, TextFit::Shrink, 400, halfEm, 50, skip);
  EXPECT_EQ(f.fontSize, 20);
  // Even the least size is too tall for four lines: the lines that fit stay, the last
  // of them ending in the ellipsis.
  f = fitText("a\nb\nc\nd", 20, 10, TextFit::Shrink, 400, halfEm, 30, skip);
  EXPECT_EQ(f.fontSize, 10);
  EXPECT_EQ(f.text, "a\nb\xE2\x80\xA6");
  // Ellipsis leaves the height alone.
  f = fitText("Uses\nPlays", 20, 10, TextFit::Ellipsis, 400, halfEm, 40, skip);
  EXPECT_EQ(f.fontSize, 20);
}

// The cut falls between characters as the reader sees them, never between a letter
// and its accent.
TEST(TextFit, EllipsisKeepsAccentsWithTheirLetters) {
  const std::string e = "e\xCC\x81";  // e and a combining acute: two code points
  EXPECT_EQ(ellipsize(e + e + e + e, 20, 10, halfEm), e + "\xE2\x80\xA6");
}

TEST(TextFit, ShrinkThenCut) {
  struct Case {
    const char* text;
    float size, least;
    TextFit mode;
    float available;
    const char* want;
    float wantSize;
  };
  const Case cases[] = {
      {"Hard Computer", 20, 10, TextFit::Shrink, 200, "Hard Computer", 20},  // fits
      {"Hard Computer", 20, 10, TextFit::Shrink, 100, "Hard Computer", 15},  // 13 x 7.5
      {"Hard Computer", 20, 10, TextFit::Shrink, 50, "Hard Comp\xE2\x80\xA6", 10},
      {"Hard Computer", 20, 10, TextFit::Ellipsis, 100, "Hard Comp\xE2\x80\xA6", 20},
      {"Hard Computer", 20, 10, TextFit::Ellipsis, 61, "Hard\xE2\x80\xA6", 20},  // no space
      {"Hard Computer", 20, 10, TextFit::Overflow, 10, "Hard Computer", 20},
      {"Easy\nMedium Computer", 20, 20, TextFit::Ellipsis, 80, "Easy\nMedium\xE2\x80\xA6", 20},
      {"\xCE\xB1\xCE\xB2\xCE\xB3\xCE\xB4", 10, 10, TextFit::Ellipsis, 15,
       "\xCE\xB1\xCE\xB2\xE2\x80\xA6", 10},  // whole Greek letters
      {"abc", 10, 10, TextFit::Ellipsis, 2, "\xE2\x80\xA6", 10},
      {"abc", 10, 10, TextFit::Ellipsis, 0, "abc", 10},  // no width: left whole
  };
  for (const Case& c : cases) {
    FittedText f = fitText(c.text, c.size, c.least, c.mode, c.available, halfEm);
    EXPECT_EQ(f.text, c.want) << c.text << " in " << c.available;
    EXPECT_EQ(f.fontSize, c.wantSize) << c.text << " in " << c.available;
  }
}
