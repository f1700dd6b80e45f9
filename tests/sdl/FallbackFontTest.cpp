// Names in scripts the main font lacks are drawn from fallback fonts, never as boxes.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/Utf8.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/TextTextures.h"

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
};

// Pixels with any coverage in the ARGB surface.
int ink(SDL_Surface* s) {
  int n = 0;
  for (int y = 0; y < s->h; ++y) {
    auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) n += (row[x] >> 24) > 0x40 ? 1 : 0;
  }
  return n;
}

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

TEST(FallbackFont, RenderedNamesHaveInkWhereTheGlyphsAre) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(target, nullptr);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(r, nullptr);
  {
    Fonts fonts;
    TextTextures texts(r, &fonts);
    for (const char* name : kNames) {
      const TextTextures::Entry* e = texts.get(name, 32, false, TextTextures::LineAlign::Left);
      ASSERT_NE(e, nullptr) << name;
      // Read the texture back by drawing it onto a surface of its size.
      SDL_Surface* out =
          SDL_CreateRGBSurfaceWithFormat(0, e->width, e->height, 32, SDL_PIXELFORMAT_ARGB8888);
      SDL_Renderer* rr = SDL_CreateSoftwareRenderer(out);
      TextTextures again(rr, &fonts);
      const TextTextures::Entry* e2 = again.get(name, 32, false, TextTextures::LineAlign::Left);
      ASSERT_NE(e2, nullptr);
      SDL_FillRect(out, nullptr, 0);
      SDL_SetTextureBlendMode(e2->texture, SDL_BLENDMODE_NONE);
      SDL_RenderCopy(rr, e2->texture, nullptr, nullptr);
      SDL_RenderPresent(rr);
      int n = ink(out);
      // Each character has strokes: at least a few dozen inked pixels per character.
      EXPECT_GT(n, 20 * static_cast<int>(utf8::length(name))) << name;
      // As wide as the runs measure.
      EXPECT_NEAR(e->width, texts.measure(name, 32, false), 2) << name;
      SDL_DestroyRenderer(rr);
      SDL_FreeSurface(out);
    }
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
}
