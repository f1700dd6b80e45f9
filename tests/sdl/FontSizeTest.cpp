// One open font per file serves every size: whatever sizes were asked for before,
// a font, a width or a drawn label at a size is what a font opened at that size alone
// gives.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "engine/sdl/CairoPainter.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/TextTextures.h"
#include "tests/sdl/TextPixels.h"

using namespace engine;

namespace {

const char* kLines[] = {
    "Computer: Medium",
    "Ann \xE6\x9D\x8E \xD0\x96",  // Ann 李 Ж: the main font and a fallback on one line
    "WWWWWWWWWWWWWWWWWWWW",
};
const int kSizes[] = {12, 31, 12, 48, 31};

// Fonts asked for one pixel size only, so never resized.
struct Reference {
  std::map<int, std::unique_ptr<Fonts>> bySize;
  Fonts& at(int size) {
    auto& f = bySize[size];
    if (!f) f = std::make_unique<Fonts>();
    return *f;
  }
};

}  // namespace

TEST(FontSizes, HandlesAndWidthsMatchAFontOpenedAtThatSize) {
  Fonts shared;
  Reference ref;
  ASSERT_NE(shared.get(12, false), nullptr) << "the main font is missing";
  for (int round = 0; round < 2; ++round) {
    for (int size : kSizes) {
      for (bool bold : {false, true}) {
        SCOPED_TRACE(testing::Message() << size << (bold ? " bold" : " regular"));
        TTF_Font* f = shared.get(size, bold);
        TTF_Font* g = ref.at(size).get(size, bold);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(TTF_FontHeight(f), TTF_FontHeight(g));
        EXPECT_EQ(TTF_FontAscent(f), TTF_FontAscent(g));
        EXPECT_EQ(TTF_FontLineSkip(f), TTF_FontLineSkip(g));
        for (const char* line : kLines) {
          int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
          TTF_SizeUTF8(shared.get(size, bold), line, &w1, &h1);
          TTF_SizeUTF8(g, line, &w2, &h2);
          EXPECT_EQ(w1, w2) << line;
          EXPECT_EQ(shared.measure(line, size, bold), ref.at(size).measure(line, size, bold))
              << line;
          // Every run of a line is at the line's size.
          std::vector<Fonts::Run> mine = shared.runs(line, size, bold);
          std::vector<Fonts::Run> theirs = ref.at(size).runs(line, size, bold);
          ASSERT_EQ(mine.size(), theirs.size());
          for (std::size_t i = 0; i < mine.size(); ++i) {
            EXPECT_EQ(TTF_FontAscent(mine[i].font), TTF_FontAscent(theirs[i].font));
            TTF_SizeUTF8(mine[i].font, mine[i].text.c_str(), &w1, &h1);
            TTF_SizeUTF8(theirs[i].font, theirs[i].text.c_str(), &w2, &h2);
            EXPECT_EQ(w1, w2) << mine[i].text;
            EXPECT_EQ(h1, h2) << mine[i].text;
          }
        }
        // Asking which file has a glyph resizes nothing.
        shared.fallbackFile(U'\u674E', bold);
        EXPECT_EQ(TTF_FontHeight(f), TTF_FontHeight(g));
      }
    }
  }
  // One font per file: regular, bold, and the fallbacks those lines needed.
  std::set<std::string> fallbacks = {shared.fallbackFile(U'\u674E', false),
                                     shared.fallbackFile(U'\u674E', true)};
  fallbacks.erase("");
  EXPECT_EQ(shared.openCount(), 2 + fallbacks.size());
}

TEST(FontSizes, LabelsAndPaintedTextMatchAFontOpenedAtThatSize) {
  sdltest::SoftTarget target(1200, 200);
  SDL_Renderer* r = target.renderer;
  ASSERT_NE(r, nullptr);
  {
    Fonts shared;
    Reference ref;
    for (int size : kSizes) {
      for (bool bold : {false, true}) {
        for (const char* line : kLines) {
          SCOPED_TRACE(testing::Message() << line << " at " << size << (bold ? " bold" : ""));
          // Measured at another size just before, as shrink-to-fit does.
          shared.measure(line, size + 7, bold);
          TextTextures mine(r, &shared), theirs(r, &ref.at(size));
          // Two lines: the second lies one line skip below the first.
          std::string text = std::string(line) + "\n" + line;
          const TextTextures::Entry* a = mine.get(text, size, bold, TextTextures::LineAlign::Left);
          const TextTextures::Entry* b =
              theirs.get(text, size, bold, TextTextures::LineAlign::Left);
          ASSERT_TRUE(a && b);
          ASSERT_EQ(a->width, b->width);
          ASSERT_EQ(a->height, b->height);
          EXPECT_EQ(sdltest::pixels(*a, target), sdltest::pixels(*b, target));
          EXPECT_EQ(mine.lineSkip(size, bold), theirs.lineSkip(size, bold));

          // Card faces paint their text straight through the main font.
          CairoPainter p1(300, 120, &shared), p2(300, 120, &ref.at(size));
          shared.get(size * 2, bold);
          for (CairoPainter* p : {&p1, &p2}) {
            p->clear({0, 0, 0, 0});
            p->text("Q 10 K\nA", 10, 10, static_cast<float>(size), {255, 255, 255, 255},
                    TextAlign::Left, bold);
          }
          std::vector<std::uint8_t> x, y;
          p1.exportRgba(x);
          p2.exportRgba(y);
          EXPECT_EQ(x, y);
        }
      }
    }
  }
}
