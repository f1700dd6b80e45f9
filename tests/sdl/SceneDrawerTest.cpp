// The drawer clips a scroll view's rows to its viewport and rings the focused widget.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Layout.h"
#include "engine/ScrollView.h"
#include "engine/Widgets.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/sdl/CanvasView.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/SceneDrawer.h"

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
