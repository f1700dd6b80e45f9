// Long lists in a scroll view: building 500 host and 500 guest rows by cloning a row
// template under a vertical layout (as a score board opens), a hit test over them,
// and one frame drawn by the window back-end's drawer with SDL's software renderer at
// 540 x 864, where only the rows inside the two viewports are visited.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Engine.h"
#include "engine/Layout.h"
#include "engine/ScrollView.h"
#include "engine/Widgets.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/sdl/CanvasView.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/SceneDrawer.h"

namespace {

using namespace engine;

constexpr int kRows = 500;

// build() looks these parts up by name in each clone, so the names given here must match the ones
// it asks for. The text itself is set only there.
Object* textPart(Object& row, const char* name, float x, float w) {
  Object* o = row.addChild(name);
  o->setLocalPosition({x, 0, 0});
  o->setSize({w, 50});
  auto& t = o->addComponent<Text>();
  t.setFontSize(26);
  t.setFit(TextFit::Ellipsis);
  return o;
}

// Two viewports of 360 units with their contents and hidden row templates.
struct Board {
  Engine engine{createHeadlessBackend()};
  Object* contents[2] = {};
  Object* templates[2] = {};

  Board() {
    // The scene builder captures this and fills contents and templates, so a Board must stay where
    // it was constructed, and both arrays are null until the builder has run.
    engine.registerScene(1, "Board", [this](Scene& s) {
      for (int side = 0; side < 2; ++side) {
        Object* view = s.root().addChild(side == 0 ? "HostView" : "GuestView");
        view->setSize({760, 360});
        view->setLocalPosition({0, side == 0 ? 250.0f : -250.0f, 0});
        view->addComponent<ScrollView>();
        Object* content = view->addChild(side == 0 ? "HostContent" : "GuestContent");
        content->setSize({760, 0});
        content->addComponent<VerticalLayout>().setSpacing(6);
        Object* row = content->addChild("Row");
        row->setSize({740, 56});
        row->addComponent<Image>().setTint({40, 44, 52, 255});
        Object* name = textPart(*row, "Name", -200, 320);
        name->addComponent<Button>();
        textPart(*row, "Wins", 60, 100);
        textPart(*row, "Losses", 170, 100);
        textPart(*row, "Last Win", 300, 160);
        // The template stays hidden as child 0 of its content; build() activates each clone.
        row->setActive(false);
        contents[side] = content;
        templates[side] = row;
      }
    });
    engine.loadScene(1);
    engine.runFrame();
  }

  void build() {
    for (int side = 0; side < 2; ++side) {
      Object* content = contents[side];
      // Counts down to index 1 and so spares the template at 0: with 501 children it destroys 500
      // down to 1, with the template alone nothing. Going backwards keeps the remaining indices
      // valid.
      for (std::size_t i = content->childCount(); i-- > 1;) content->child(i)->destroy();
      for (int n = 1; n <= kRows; ++n) {
        Object* row = templates[side]->clone(content);
        // Pads to four digits by dropping the leading 1: 7 gives 10007, then "0007".
        std::string num = std::to_string(10000 + n).substr(1);
        row->setName("HostObject" + num);
        row->setActive(true);
        row->find("Name")->getComponent<Text>()->setText("Player " + num);
        row->find("Wins")->getComponent<Text>()->setText(std::to_string(n * 3));
        row->find("Losses")->getComponent<Text>()->setText(std::to_string(n));
        row->find("Last Win")->getComponent<Text>()->setText("12/23/2026 07:40");
      }
    }
    // The old rows leave before the layout runs, so each build ends with 500 rows a side plus the
    // template. Flushing here lets the hit test and the drawing use the new positions without
    // running a frame.
    engine.activeScene()->removeDestroyed();
    engine.flushLayout();
  }
};

void BM_BuildRows(benchmark::State& state) {
  Board b;
  // The first pass finds only the templates; each later one also pays for removing the 1,000 rows
  // of the pass before.
  for (auto _ : state) b.build();
  state.SetLabel("2 x 500 rows cloned, named, filled and laid out");
}
BENCHMARK(BM_BuildRows)->Unit(benchmark::kMillisecond);

void BM_HitTestRows(benchmark::State& state) {
  Board b;
  b.build();
  // The point lies in the host viewport, in the column of the Name buttons.
  for (auto _ : state) benchmark::DoNotOptimize(b.engine.receiverAt({-200, 300}));
}
BENCHMARK(BM_HitTestRows)->Unit(benchmark::kMicrosecond);

void BM_DrawRows(benchmark::State& state) {
  Board b;
  b.build();
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, 540, 864, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(out);
  {
    // The inner scope ends the drawer and then the fonts while the renderer they worked with still
    // exists.
    Fonts fonts;
    SceneDrawer drawer(r, &fonts, SDL_PIXELFORMAT_ARGB8888);
    CanvasView view = CanvasView::fit(540, 864);
    drawer.draw(*b.engine.activeScene(), view);  // labels rendered once, as on screen
    for (auto _ : state) {
      SDL_RenderClear(r);
      drawer.draw(*b.engine.activeScene(), view);
      // SDL may queue draw commands; flushing makes their cost fall inside the timed pass.
      SDL_RenderFlush(r);
    }
  }
  // The software renderer draws into the surface, so it goes first.
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(out);
  // A row takes 56 units plus 6 of spacing, so 360 / 62 gives about 6 rows in each viewport.
  state.SetLabel("1000 rows, about 12 inside the viewports");
}
BENCHMARK(BM_DrawRows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
