// Names in scripts the main font lacks are drawn from fallback fonts, never as boxes.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Utf8.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/TextTextures.h"
#include "tests/sdl/TextPixels.h"

using namespace engine;

namespace {

const char* kNames[] = {
    "\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7",  // Ελένη
    "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD",          // Иван
    "\xD9\x85\xD8\xAD\xD9\x85\xD8\xAF",          // محمد
    "\xE5\xBC\xA0\xE4\xBC\x9F",                  // 张伟
    "\xE3\x81\x95\xE3\x81\x8F\xE3\x82\x89",      // さくら
    "\xEA\xB9\x80\xEB\xAF\xBC\xEC\xA4\x80",      // 김민준
    "Ann \xE6\x9D\x8E \xD0\x96",                 // mixed on one line
    "Bo \xF0\x9F\x94\xA5\xF0\x9F\x8E\xB2",       // Bo and two emoji (fire, a die)
};

}  // namespace

TEST(FallbackFont, EveryCharacterGetsAFontThatHasIt) {
  Fonts fonts;
  ASSERT_NE(fonts.get(24, false), nullptr) << "the main font is missing";
  for (const char* name : kNames) {
    std::string_view s = name;
    for (std::size_t i = 0; i < s.size();) {
      char32_t c = utf8::decode(s, i);
      for (bool bold : {false, true}) {
        TTF_Font* f = fonts.fallbackFor(c, 24, bold);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(TTF_GlyphIsProvided32(f, c)) << name << " U+" << std::hex << unsigned(c);
      }
    }
  }
  // The main font keeps what it has; Chinese comes from elsewhere, opened only then.
  EXPECT_EQ(fonts.fallbackFile(U'A', false), "");
  EXPECT_EQ(fonts.fallbackFile(U'\u0416', false), "");  // Ж
  EXPECT_NE(fonts.fallbackFile(U'\u5F20', false), "");  // 张
  auto runs = fonts.runs(kNames[6], 24, false);
  ASSERT_EQ(runs.size(), 3u);  // "Ann ", "李 ", "Ж"
  EXPECT_EQ(runs[0].text, "Ann ");
  EXPECT_EQ(runs[1].text, "\xE6\x9D\x8E ");
  EXPECT_EQ(runs[0].font, runs[2].font);
}

namespace {

// A line drawn by TextTextures, read back as ARGB pixels.
struct Drawn {
  int width = 0, height = 0;
  std::vector<Uint32> pixels;
  Uint32 at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

Drawn draw(Fonts& fonts, const char* text, int px) {
  Drawn d;
  sdltest::SoftTarget target(1600, 200);
  if (!target.renderer) return d;
  TextTextures texts(target.renderer, &fonts);
  const TextTextures::Entry* e = texts.get(text, px, false, TextTextures::LineAlign::Left);
  if (!e) return d;
  d.width = e->width;
  d.height = e->height;
  d.pixels = sdltest::pixels(*e, target);
  return d;
}

// Pixels with any coverage.
int ink(const Drawn& d) {
  int n = 0;
  for (Uint32 p : d.pixels) n += (p >> 24) > 0x40 ? 1 : 0;
  return n;
}

// How alike the coverage of `part` is to that of `whole` from about column x0 on
// (the best of a few pixels either side: kerning and rounding move a word a little).
double likeness(const Drawn& whole, const Drawn& part, int x0) {
  double best = 0;
  for (int shift = -3; shift <= 3; ++shift) {
    long same = 0, inked = 0;
    for (int y = 0; y < std::min(whole.height, part.height); ++y)
      for (int x = 0; x < part.width; ++x) {
        int wx = x0 + shift + x;
        bool a = wx >= 0 && wx < whole.width && (whole.at(wx, y) >> 24) > 0x80;
        bool b = (part.at(x, y) >> 24) > 0x80;
        inked += (a || b) ? 1 : 0;
        same += (a && b) ? 1 : 0;
      }
    if (inked) best = std::max(best, static_cast<double>(same) / static_cast<double>(inked));
  }
  return best;
}

}  // namespace

TEST(FallbackFont, RenderedNamesHaveInkWhereTheGlyphsAre) {
  Fonts fonts;
  for (const char* name : kNames) {
    Drawn d = draw(fonts, name, 32);
    ASSERT_GT(d.width, 0) << name;
    // Each character has strokes: at least a few dozen inked pixels per character.
    EXPECT_GT(ink(d), 20 * static_cast<int>(utf8::length(name))) << name;
    // As wide as the runs measure.
    EXPECT_NEAR(d.width, fonts.measure(name, 32, false), 2) << name;
  }
}

// Hebrew and Arabic names read from right to left: a name's first word shows at its
// right end, and a left-to-right name around them keeps its order.
TEST(FallbackFont, RightToLeftTextShowsInDisplayOrder) {
  Fonts fonts;
  ASSERT_NE(fonts.get(32, false), nullptr) << "the main font is missing";
  const char* sarah = "\xD7\xA9\xD7\xA8\xD7\x94";  // שרה
  const char* cohen = "\xD7\x9B\xD7\x94\xD7\x9F";  // כהן
  std::string name = std::string(sarah) + " " + cohen;
  Drawn line = draw(fonts, name.c_str(), 32), first = draw(fonts, sarah, 32),
        second = draw(fonts, cohen, 32);
  ASSERT_GT(line.width, first.width + second.width);
  // The second word at the left, the first at the right (each matches there far
  // better than the other word does; a glyph may sit a pixel off within the line).
  int right = line.width - first.width;
  EXPECT_GT(likeness(line, second, 0), likeness(line, first, 0) + 0.25);
  EXPECT_GT(likeness(line, first, right), likeness(line, second, line.width - second.width) + 0.25);
  EXPECT_GT(likeness(line, first, right), 0.75);

  // Runs in display order, each with its direction and script: "Ann ", then the
  // Arabic phrase with its number at its left end.
  const char* mohamed = "\xD9\x85\xD8\xAD\xD9\x85\xD8\xAF";  // محمد
  auto runs = fonts.runs(std::string("Ann ") + mohamed + " 42", 32, false);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, "Ann ");
  EXPECT_FALSE(runs[0].rightToLeft);
  EXPECT_STREQ(runs[0].script, "Latn");
  EXPECT_EQ(runs[1].text, "42");
  EXPECT_FALSE(runs[1].rightToLeft);
  EXPECT_STREQ(runs[1].script, "Zzzz");
  EXPECT_EQ(runs[2].text, std::string(mohamed) + " ");
  EXPECT_TRUE(runs[2].rightToLeft);
  EXPECT_STREQ(runs[2].script, "Arab");

  // The caret inside right-to-left text counts from its right end: before the first
  // letter it stands at the right, after the last at the left.
  std::string word = sarah;
  int width = fonts.measure(word, 32, false);
  EXPECT_EQ(fonts.caretX(word, 0, 32, false), width);
  EXPECT_EQ(fonts.caretX(word, word.size(), 32, false), 0);
  int middle = fonts.caretX(word, 2, 32, false);  // after ש
  EXPECT_GT(middle, 0);
  EXPECT_LT(middle, width);
  // Left-to-right text is unchanged: the width of what comes before.
  EXPECT_EQ(fonts.caretX("Ann", 1, 32, false), fonts.measure("A", 32, false));
}
