// A frame's list of drawing commands: replayed with what is painted over left out,
// it gives the same pixels as every command drawn in full; the regions that changed
// between two lists follow the pictures that moved, not their bounding box.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/sdl/DrawList.h"

using engine::Color;
using engine::DrawList;

namespace {

constexpr int kW = 240, kH = 180;

struct Target {
  int w, h;
  SDL_Surface* surface;
  SDL_Renderer* renderer;
  explicit Target(int width = kW, int height = kH)
      : w(width),
        h(height),
        surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888)),
        renderer(SDL_CreateSoftwareRenderer(surface)) {}
  ~Target() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  // Paints the list over a grey ground, the list limited to `area` when given.
  std::vector<std::uint32_t> paint(const DrawList& list, const SDL_Rect* area, bool skipCovered) {
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 90, 90, 90, 255);
    SDL_RenderClear(renderer);
    list.replay(renderer, area, skipCovered);
    SDL_RenderFlush(renderer);
    return pixels();
  }
  std::vector<std::uint32_t> pixels() const {
    const auto* px = static_cast<const std::uint32_t*>(surface->pixels);
    std::vector<std::uint32_t> out;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) out.push_back(px[y * surface->pitch / 4 + x] & 0xFFFFFF);
    return out;
  }
};

// A texture of w x h pixels: a colour gradient, opaque or with see-through parts.
SDL_Texture* makeTexture(SDL_Renderer* r, int w, int h, bool seeThrough, std::uint32_t format) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint32_t a = seeThrough ? static_cast<std::uint32_t>((x * 37 + y * 11) % 256) : 255u;
      px[static_cast<std::size_t>(y) * w + x] = a << 24 |
                                                static_cast<std::uint32_t>(x * 9 % 256) << 16 |
                                                static_cast<std::uint32_t>(y * 13 % 256) << 8 | 77u;
    }
  SDL_Texture* t = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STATIC, w, h);
  SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

// How many pixels differ, and where the first does.
::testing::AssertionResult samePixels(const std::vector<std::uint32_t>& a,
                                      const std::vector<std::uint32_t>& b, int width = kW) {
  long differing = 0;
  std::size_t first = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i] && differing++ == 0) first = i;
  if (differing == 0 && a.size() == b.size()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << differing << " pixels differ, the first at " << first % width << "," << first / width;
}

}  // namespace

// Random piles of fills and copies, opaque and blended, whole-pixel and resampled,
// some clipped, stacked as cards in a pile are: leaving out what is painted over
// changes no pixel, over the whole output or within a part of it.
TEST(DrawList, LeavingOutWhatIsPaintedOverChangesNoPixel) {
  Target target;
  ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
  struct Tex {
    SDL_Texture* t;
    int w, h;
  };
  const Tex textures[] = {
      {makeTexture(target.renderer, 50, 70, false, SDL_PIXELFORMAT_RGB888), 50, 70},
      {makeTexture(target.renderer, 50, 70, true, SDL_PIXELFORMAT_ARGB8888), 50, 70},
      {makeTexture(target.renderer, 23, 31, false, SDL_PIXELFORMAT_ARGB8888), 23, 31},
  };
  std::mt19937 random(7);
  auto any = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  auto anyF = [&](float n) { return static_cast<float>(random() % 1000) / 1000.0f * n; };
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    DrawList list;
    list.begin(kW, kH, nullptr);
    list.fill({0, 0, kW, kH}, {20, 60, 30, 255}, SDL_BLENDMODE_NONE);
    for (int i = 0; i < 60; ++i) {
      const SDL_Rect clip{any(kW / 2), any(kH / 2), 40 + any(kW), 40 + any(kH)};
      list.setClip(any(4) == 0 ? &clip : nullptr);
      const Tex& tex = textures[any(3)];
      const Color mod{255, static_cast<std::uint8_t>(155 + any(101)), 255,
                      static_cast<std::uint8_t>(any(3) == 0 ? 128 + any(128) : 255)};
      const SDL_BlendMode blend = any(2) == 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
      // A pile: the next card a pixel or none from the last.
      const int x = any(2) == 0 ? 60 + i % 5 : any(kW) - 30, y = any(2) == 0 ? 40 + i % 3 : any(kH);
      switch (any(5)) {
        case 0:
          list.fill({anyF(kW) - 20, anyF(kH) - 20, anyF(120), anyF(90)},
                    {static_cast<std::uint8_t>(any(256)), 40, 200, mod.a}, blend);
          break;
        case 1: {
          const SDL_Rect src{any(10), any(10), 20 + any(20), 20 + any(30)};
          list.copy(tex.t, tex.w, tex.h, &src, {x, y, src.w, src.h}, mod, blend);
          break;
        }
        case 2:
          list.copyF(tex.t, nullptr, {x + anyF(1), y + anyF(1), tex.w * 1.37f, tex.h * 0.8f}, mod,
                     blend);
          break;
        default:
          list.copy(tex.t, tex.w, tex.h, nullptr, {x, y, tex.w, tex.h}, mod, blend);
          break;
      }
    }
    const std::vector<std::uint32_t> full = target.paint(list, nullptr, false);
    EXPECT_TRUE(samePixels(target.paint(list, nullptr, true), full));
    const SDL_Rect area{any(kW / 2), any(kH / 2), 30 + any(kW / 2), 30 + any(kH / 2)};
    EXPECT_TRUE(samePixels(target.paint(list, &area, true), target.paint(list, &area, false)));
  }
  for (const Tex& t : textures) SDL_DestroyTexture(t.t);
}

// Three cards flying one behind the other along a diagonal, each overlapping the
// next: the regions are the cards' old and new places, apart from one another, not
// the box around all three; a stretched picture they touch is inside one region whole.
TEST(DrawList, RegionsFollowWhatMovedNotTheirBoundingBox) {
  constexpr int kWide = 480, kTall = 360;
  Target target(kWide, kTall);
  SDL_Texture* card = makeTexture(target.renderer, 80, 112, false, SDL_PIXELFORMAT_RGB888);
  SDL_Texture* other = makeTexture(target.renderer, 10, 10, true, SDL_PIXELFORMAT_ARGB8888);
  auto frame = [&](int step, bool stretched) {
    DrawList list;
    list.begin(kWide, kTall, nullptr);
    list.fill({0, 0, kWide, kTall}, {20, 60, 30, 255}, SDL_BLENDMODE_NONE);
    if (stretched)
      list.copyF(other, nullptr, {240, 220, 120, 60}, {255, 255, 255, 255}, SDL_BLENDMODE_BLEND);
    for (int k = 0; k < 3; ++k)
      list.copy(card, 80, 112, nullptr, {10 + 90 * k + 16 * step, 10 + 60 * k + 12 * step, 80, 112},
                {255, 255, 255, 255}, SDL_BLENDMODE_NONE);
    return list;
  };
  for (bool stretched : {false, true}) {
    SCOPED_TRACE(stretched ? "with a stretched picture" : "cards alone");
    const DrawList before = frame(0, stretched), after = frame(1, stretched);
    const std::vector<SDL_Rect> regions = DrawList::changes(before, after);
    long long painted = 0;
    for (std::size_t i = 0; i < regions.size(); ++i) {
      painted += static_cast<long long>(regions[i].w) * regions[i].h;
      for (std::size_t j = i + 1; j < regions.size(); ++j)
        EXPECT_FALSE(SDL_HasIntersection(&regions[i], &regions[j])) << i << " and " << j;
    }
    // Each card's old and new place is 96 x 124 pixels; the box around all is 276 x 244.
    if (!stretched) EXPECT_LE(painted, 3 * 96 * 124);
    const SDL_Rect stretch{239, 219, 122, 62};
    for (const SDL_Rect& r : regions) {
      SDL_Rect in;
      if (stretched && SDL_IntersectRect(&r, &stretch, &in))
        EXPECT_TRUE(SDL_RectEquals(&in, &stretch)) << "the stretched picture is cut";
    }
    // Painting the regions alone over the last frame gives the new frame.
    target.paint(before, nullptr, true);
    for (const SDL_Rect& r : regions) after.replay(target.renderer, &r);
    SDL_RenderFlush(target.renderer);
    const std::vector<std::uint32_t> partial = target.pixels();
    EXPECT_TRUE(samePixels(partial, target.paint(after, nullptr, false), kWide));
  }
  SDL_DestroyTexture(card);
  SDL_DestroyTexture(other);
}
