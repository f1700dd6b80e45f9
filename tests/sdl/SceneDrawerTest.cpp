// The drawer clips a scroll view's rows to its viewport and rings the focused widget.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/Engine.h"
#include "engine/Layout.h"
#include "engine/ScrollView.h"
#include "engine/Widgets.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/sdl/CanvasView.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/SceneDrawer.h"
#include "engine/sdl/SpriteTextures.h"

using namespace engine;

namespace {

// The whole canvas at half size: 400 x 640 pixels.
struct Drawn {
  Engine engine{createHeadlessBackend()};
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 400, 640, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  Fonts fonts;
  ~Drawn() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  void draw() {
    engine.flushLayout();
    SceneDrawer drawer(renderer, &fonts, SDL_PIXELFORMAT_ARGB8888);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    drawer.draw(*engine.activeScene(), CanvasView::fit(400, 640));
    SDL_RenderPresent(renderer);
  }
  // The colour at canvas point c.
  Uint32 at(Vec2 c) const {
    Vec2 p = CanvasView::fit(400, 640).toPixel(c);
    auto* row = static_cast<const Uint8*>(surface->pixels) + static_cast<int>(p.y) * surface->pitch;
    return reinterpret_cast<const Uint32*>(row)[static_cast<int>(p.x)] & 0xFFFFFF;
  }
};

Object* box(Object& parent, const char* name, Vec2 size, Vec3 pos, Color tint) {
  Object* o = parent.addChild(name);
  o->setSize(size);
  o->setLocalPosition(pos);
  o->addComponent<Image>().setTint(tint);
  return o;
}

}  // namespace

TEST(SceneDrawer, RowsShowOnlyInsideTheViewportAndTheFocusIsRinged) {
  Drawn d;
  ScrollView* scroll = nullptr;
  Button* button = nullptr;
  d.engine.registerScene(1, "Test", [&](Scene& s) {
    Object* view = box(s.root(), "View", {400, 300}, {0, 0, 0}, {0, 0, 255, 255});
    scroll = &view->addComponent<ScrollView>();
    Object* content = view->addChild("Content");
    content->setSize({400, 0});
    content->addComponent<VerticalLayout>();
    for (int i = 0; i < 20; ++i) box(*content, "Row", {380, 50}, {}, {255, 0, 0, 255});
    Object* b = box(s.root(), "Button", {200, 80}, {0, 400, 0}, {0, 255, 0, 255});
    button = &b->addComponent<Button>();
  });
  d.engine.loadScene(1);
  d.engine.runFrame();
  scroll->setOffset(20);  // row 0 straddles the top edge, row 5 the bottom one
  d.draw();
  EXPECT_EQ(d.at({0, 140}), 0xFF0000u);  // row 0's part inside
  EXPECT_EQ(d.at({0, 160}), 0x000000u);  // its part above the viewport is cut off
  EXPECT_EQ(d.at({0, -140}), 0xFF0000u);
  EXPECT_EQ(d.at({0, -160}), 0x000000u);  // rows below are not drawn
  EXPECT_EQ(d.at({0, -400}), 0x000000u);
  EXPECT_EQ(d.at({104, 400}), 0x000000u);  // beside the button: nothing yet
  d.engine.setFocus(button);
  d.draw();
  EXPECT_EQ(d.at({0, 400}), 0x00FF00u);
  EXPECT_EQ(d.at({108, 400}), 0xFFD65Au);  // the ring, just outside the button
}

// A wide panel's repeated middle is kept as a few columns and stretched back: what
// shows is the same picture, at a fraction of the texture memory.
TEST(SceneDrawer, SlicedPanelsDrawAsTheWholePicture) {
  const SpriteId panel = Sprites::define("test-sliced-panel", [](Painter& p) {
    float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    p.fillRoundedRect(0, 0, w, h, h / 5, {30, 60, 90, 200});
    // Row by row, so the colour changes down the panel but not across it.
    for (int row = 4; row < p.height() - 4; ++row) {
      auto t = static_cast<std::uint8_t>(row * 255 / p.height());
      p.fillRect(h / 5, static_cast<float>(row), w - 2 * h / 5, 1, {t, 90, 200, 160});
    }
    p.strokeRoundedRect(2, 2, w - 4, h - 4, h / 5, 3, {255, 255, 255, 255});
  });
  struct Case {
    const char* name;
    float scale;
    Vec3 turn;
    double differing;  // the share of the panel's pixels off by more than a trace
  } cases[] = {
      {"whole pixels", 1, {}, 0},
      // Stretched, the two seam columns may differ by up to about 20 levels over the
      // panel's height where an antialiased edge ends beside the repeated run.
      {"stretched", 1.3f, {}, 0.007},
      {"turned", 1, {0, 0, 25}, 0.045},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drawn d;
    d.engine.registerScene(1, "Test", [&](Scene& s) {
      Object* o = box(s.root(), "Panel", {600, 200}, {0, 0, 0}, {255, 255, 255, 255});
      o->getComponent<Image>()->setSprite(panel);
      o->setLocalScale(c.scale);
      o->setLocalEulerAngles(c.turn);
    });
    d.engine.loadScene(1);
    d.engine.runFrame();
    auto drawWith = [&](bool slicing, std::size_t& bytes) {
      d.engine.flushLayout();
      SceneDrawer drawer(d.renderer, &d.fonts, SDL_PIXELFORMAT_ARGB8888);
      drawer.setSpriteSlicing(slicing);
      SDL_SetRenderDrawColor(d.renderer, 0, 0, 0, 255);
      SDL_RenderClear(d.renderer);
      drawer.draw(*d.engine.activeScene(), CanvasView::fit(400, 640));
      SDL_RenderPresent(d.renderer);
      bytes = drawer.sprites().bytes();
      const auto* px = static_cast<const Uint32*>(d.surface->pixels);
      return std::vector<Uint32>(px, px + d.surface->w * d.surface->h);
    };
    std::size_t wholeBytes = 0, slicedBytes = 0;
    const std::vector<Uint32> whole = drawWith(false, wholeBytes);
    const std::vector<Uint32> sliced = drawWith(true, slicedBytes);
    EXPECT_LT(slicedBytes * 4, wholeBytes);
    // Whole pixels draw exactly alike; a stretched or turned panel may differ along the
    // seams of its parts by a level or two of filtering, and at a few outline pixels.
    long lit = 0, off = 0, changed = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) {
      lit += (whole[i] & 0xFFFFFF) != 0;
      int worst = 0;
      for (int shift : {0, 8, 16}) {
        int a = static_cast<int>(whole[i] >> shift & 0xFF);
        int b = static_cast<int>(sliced[i] >> shift & 0xFF);
        worst = std::max(worst, std::abs(a - b));
      }
      changed += worst > 0;
      off += worst > 16;
    }
    EXPECT_GT(lit, 20000);  // the panel was drawn at all
    if (c.differing == 0) {
      EXPECT_EQ(changed, 0);
    }
    EXPECT_LE(static_cast<double>(off) / static_cast<double>(lit), c.differing)
        << off << " of " << lit << " pixels";
  }
}

// A picture whose size changes every frame is drawn from a few painted sizes; once
// its size holds, it is painted at that size, once, and copied from then on.
TEST(SceneDrawer, APictureHeldAtASizeIsPaintedAtThatSize) {
  const SpriteId card = Sprites::define("test-steady-card", [](Painter& p) {
    p.fillRoundedRect(0, 0, static_cast<float>(p.width()), static_cast<float>(p.height()), 6,
                      {250, 250, 240, 255});
  });
  Drawn d;
  Object* o = nullptr;
  d.engine.registerScene(1, "Test", [&](Scene& s) {
    o = box(s.root(), "Card", {200, 280}, {}, {255, 255, 255, 255});
    o->getComponent<Image>()->setSprite(card);
    o->setLocalScale(0.9f);
  });
  d.engine.loadScene(1);
  SceneDrawer drawer(d.renderer, &d.fonts, SDL_PIXELFORMAT_ARGB8888);
  auto frame = [&] {
    d.engine.runFrame();
    d.engine.flushLayout();
    drawer.draw(*d.engine.activeScene(), CanvasView::fit(400, 640));
    return drawer.sprites().paints();
  };
  const std::size_t first = frame();
  EXPECT_EQ(frame(), first) << "not yet held";
  EXPECT_EQ(frame(), first + 1) << "painted at its own size once held";
  EXPECT_EQ(frame(), first + 1);
  for (float scale : {0.85f, 0.8f, 0.75f, 0.7f}) {
    o->setLocalScale(scale);
    EXPECT_EQ(frame(), first + 1) << "while it shrinks, the painted size at scale 1 serves";
  }
  frame();
  EXPECT_EQ(frame(), first + 2) << "held at 0.7";
}

TEST(SpriteTextures, RepeatedColumnsFindTheLongestRunWorthSlicing) {
  // Rows of one pixel each; a letter per column, equal letters are equal pixels.
  struct Case {
    const char* row;
    std::pair<int, int> expected;
  } cases[] = {
      {"abcdefghijklmnopqrstuvwxyz", {0, 0}},                     // nothing repeats
      {"abXXXXXXXXXXXXXXXXXXXXXXXXcd", {2, 24}},                  // the middle
      {"XXXXXXXXXXXXXXXXXXXXab", {0, 20}},                        // at the left edge
      {"abXXXXXXXXXXXXXXXXXcYYYYYYYYYYYYYYYYYYYYYYd", {20, 22}},  // the longer of two
      {"abXXXXXXXXXXcdefghijklmnopqrstuvwxyz", {0, 0}},           // too short to pay
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    std::vector<std::uint32_t> px;
    for (const char* ch = c.row; *ch; ++ch) px.push_back(static_cast<std::uint32_t>(*ch));
    EXPECT_EQ(SpriteTextures::repeatedColumns(px.data(), static_cast<int>(px.size()), 1),
              c.expected);
  }
  // Long enough to slice, but too small a part of a wide sprite to be worth it.
  std::vector<std::uint32_t> wide(100);
  for (std::size_t i = 0; i < wide.size(); ++i) wide[i] = static_cast<std::uint32_t>(i);
  for (std::size_t i = 10; i < 30; ++i) wide[i] = 999;
  EXPECT_EQ(SpriteTextures::repeatedColumns(wide.data(), 100, 1), (std::pair<int, int>{0, 0}));
  // A column repeats only when it repeats in every row.
  std::vector<std::uint32_t> two(2 * 40, 7);
  two[40 + 20] = 8;  // row 1 breaks the run in its middle
  EXPECT_EQ(SpriteTextures::repeatedColumns(two.data(), 40, 2), (std::pair<int, int>{0, 20}));
}

// The opaque core a picture with see-through edges is copied by without blending.
TEST(SceneDrawer, APictureWithSeeThroughEdgesHasAnOpaqueCore) {
  constexpr std::uint32_t kOpaque = 0xff336699, kClear = 0x00000000, kHalf = 0x80336699;
  struct Case {
    const char* name;
    int w, h;
    std::vector<std::pair<int, int>> seeThrough;  // pixels that are not opaque
    int expected;
  } cases[] = {
      {"opaque throughout", 10, 10, {}, 0},
      {"round corners", 20, 28, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {19, 27}, {18, 26}}, 2},
      {"a half-opaque edge pixel", 10, 10, {{4, 0}}, 1},
      {"see-through inside: too small a core", 10, 10, {{3, 4}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint32_t> px(static_cast<std::size_t>(c.w) * c.h, kOpaque);
    for (auto [x, y] : c.seeThrough)
      px[static_cast<std::size_t>(y) * c.w + x] = y == 0 && x == 4 ? kHalf : kClear;
    EXPECT_EQ(SpriteTextures::opaqueInset(px.data(), c.w, c.h), c.expected);
  }
}

// Copied in parts, its core unblended, such a picture shows as when it is blended
// whole (a tint's alpha of 254 takes that way): to within the tint's one level.
TEST(SceneDrawer, APictureCopiedInPartsShowsAsWhenBlendedWhole) {
  const SpriteId card = Sprites::define("test-core-card", [](Painter& p) {
    p.clear({0, 0, 0, 0});
    p.fillRoundedRect(0, 0, static_cast<float>(p.width()), static_cast<float>(p.height()), 8,
                      {250, 250, 240, 255});
    for (int x = 10; x + 2 < p.width() - 10; x += 5)
      p.fillRect(static_cast<float>(x), 10, 2, static_cast<float>(p.height() - 20),
                 {200, 30, 30, 255});
  });
  std::vector<std::vector<Uint32>> shots;
  for (std::uint8_t alpha : {std::uint8_t{255}, std::uint8_t{254}}) {
    Drawn d;
    d.engine.registerScene(1, "Test", [&](Scene& s) {
      box(s.root(), "Ground", {800, 1280}, {}, {20, 90, 40, 255});
      Object* c = s.root().addChild("Card");
      c->setSize({200, 280});
      c->addComponent<Image>().setSprite(card);
      c->getComponent<Image>()->setTint({255, 255, 255, alpha});
    });
    d.engine.loadScene(1);
    d.engine.runFrame();
    d.draw();
    std::vector<Uint32> px;
    for (float y = -150; y <= 150; y += 1)
      for (float x = -110; x <= 110; x += 1) px.push_back(d.at({x, y}));
    shots.push_back(std::move(px));
  }
  int worst = 0;
  for (std::size_t i = 0; i < shots[0].size(); ++i)
    for (int shift : {0, 8, 16}) {
      const int a = static_cast<int>(shots[0][i] >> shift & 0xff);
      const int b = static_cast<int>(shots[1][i] >> shift & 0xff);
      worst = std::max(worst, std::abs(a - b));
    }
  EXPECT_LE(worst, 2);
}

// A frame painted only where it changed, over the last one, holds the same pixels as
// the frame painted whole: for a small box moving over a plain picture, a stretched
// one, a turned one and a sliced panel, and over the bars beside the canvas.
TEST(SceneDrawer, PaintingOnlyTheChangesGivesTheWholeFrame) {
  const SpriteId picture = Sprites::define("test-repaint-picture", [](Painter& p) {
    // Stripes and a diagonal, so any resampling shows.
    for (int x = 0; x < p.width(); x += 3)
      p.fillRect(static_cast<float>(x), 0, 1, static_cast<float>(p.height()),
                 {static_cast<std::uint8_t>(x * 7), 200, 40, 255});
    p.fillRoundedRect(4, 4, p.width() - 8.0f, p.height() / 2.0f, 6, {250, 250, 250, 140});
  });
  struct Case {
    const char* name;
    float scale;
    Vec3 turn;
    bool slicedPanel;
  } cases[] = {
      {"plain", 1, {}, false},
      {"stretched", 1.37f, {}, false},
      {"turned", 1, {0, 0, 17}, false},
      {"sliced panel", 1, {}, true},
      {"sliced panel stretched", 1.21f, {}, true},
  };
  constexpr int kW = 460, kH = 640;  // wider than the canvas's shape: bars at the sides
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine{createHeadlessBackend()};
    Object* mover = nullptr;
    engine.registerScene(1, "Test", [&](Scene& s) {
      Object* under = box(s.root(), "Under", {300, 220}, {0, 0, 0}, {255, 255, 255, 255});
      if (c.slicedPanel) {
        under->setSize({700, 160});
        under->getComponent<Image>()->setSprite(
            Sprites::define("test-repaint-panel", [](Painter& p) {
              float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
              for (int row = 0; row < p.height(); ++row)
                p.fillRect(0, static_cast<float>(row), w, 1,
                           {static_cast<std::uint8_t>(row * 255 / p.height()), 90, 200, 255});
              p.strokeRoundedRect(2, 2, w - 4, h - 4, h / 5, 3, {255, 255, 255, 255});
            }));
      } else {
        under->getComponent<Image>()->setSprite(picture);
      }
      under->setLocalScale(c.scale);
      under->setLocalEulerAngles(c.turn);
      mover = box(s.root(), "Mover", {40, 40}, {-120, 30, 0}, {255, 40, 40, 200});
    });
    engine.loadScene(1);
    engine.runFrame();

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    Fonts fonts;
    {
      SceneDrawer drawer(renderer, &fonts, SDL_PIXELFORMAT_ARGB8888);
      const CanvasView view = CanvasView::fit(kW, kH);
      SceneDrawer::Background background{
          {10, 10, 12, 255},
          {22, 26, 30, 255},
          {static_cast<int>(std::lround(view.left)), static_cast<int>(std::lround(view.top)),
           static_cast<int>(std::lround(Engine::kCanvasWidth * view.scale)),
           static_cast<int>(std::lround(Engine::kCanvasHeight * view.scale))}};
      auto pixels = [&] {
        SDL_RenderFlush(renderer);
        const auto* px = static_cast<const Uint32*>(surface->pixels);
        return std::vector<Uint32>(px, px + kW * kH);
      };
      engine.flushLayout();
      EXPECT_EQ(drawer.drawChanges(*engine.activeScene(), view, background, true).size(), 1u);
      EXPECT_TRUE(drawer.drawChanges(*engine.activeScene(), view, background, false).empty())
          << "nothing changed, nothing is painted";
      for (int step = 1; step <= 12; ++step) {
        SCOPED_TRACE(step);
        mover->setLocalPosition({-120.0f + 23.0f * step, 30.0f - 5.5f * step, 0});
        engine.flushLayout();
        auto regions = drawer.drawChanges(*engine.activeScene(), view, background, false);
        ASSERT_FALSE(regions.empty());
        long long painted = 0;
        for (const SDL_Rect& r : regions) painted += static_cast<long long>(r.w) * r.h;
        const std::vector<Uint32> partial = pixels();
        drawer.drawChanges(*engine.activeScene(), view, background, true);
        const std::vector<Uint32> whole = pixels();
        long differing = 0;
        for (std::size_t i = 0; i < whole.size(); ++i)
          differing += (partial[i] & 0xFFFFFF) != (whole[i] & 0xFFFFFF);
        EXPECT_EQ(differing, 0) << "of " << painted << " pixels painted";
        if (!c.slicedPanel || c.scale == 1) {
          EXPECT_LT(painted * 2, static_cast<long long>(kW) * kH) << "only near the box";
        }
      }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
}
