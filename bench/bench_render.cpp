// One full frame of the dealt table drawn by the window back-end with SDL's software
// renderer at 540 x 864: the cloth, 52 cards (20 in the two slot rows, 32 on the draw
// pile) and 15 labels. Runs on the X display when DISPLAY is set (Xvfb), otherwise
// on SDL's offscreen video driver.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "art/CardArt.h"
#include "art/Decks.h"
#include "bench/BusyFrames.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"
#include "engine/sdl/CairoPainter.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/SdlBackend.h"

namespace {

using namespace engine;

// Slot places of the two rows: the controlling player's large row and the other's small one.
const float kLargeX[11] = {0, -260, -130, 0, 130, 260, -260, -130, 0, 130, 260};
const float kSmallX[11] = {0,     -292.5f, -227.5f, -162.5f, -97.5f, -32.5f,
                           32.5f, 97.5f,   162.5f,  227.5f,  292.5f};

void label(Object& parent, const char* text, float x, float y, float w, float size,
           Align align = Align::Center, bool bold = false, Color color = {255, 255, 255, 255}) {
  Object* o = parent.addChild(text);
  o->setLocalPosition({x, y, 0});
  o->setSize({w, size * 1.4f});
  auto& t = o->addComponent<Text>();
  t.setText(text);
  t.setFontSize(size);
  t.setAlign(align);
  t.setBold(bold);
  t.setColor(color);
}

struct Table {
  std::unique_ptr<Backend> backend;
  std::unique_ptr<Scene> scene;
  std::vector<Object*> cards;
  std::string error;

  Table() {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    const PixelSize window = bench::benchWindow();
    backend = createSdlBackend({window.width, window.height, "bench"}, &error);
    art::defineSprites();
    scene = std::make_unique<Scene>(2, "PassPlay");
    Object& root = scene->root();
    Object* cloth = root.addChild("Cloth");
    cloth->setSize({800, 1280});
    cloth->addComponent<Image>().setSprite(art::tableCloth(2));
    for (float x : {100.0f, 230.0f}) {
      Object* pile = root.addChild("Pile");
      pile->setLocalPosition({x, -400, 0});
      pile->setSize({art::kCardWidth, art::kCardHeight});
      pile->addComponent<Image>().setSprite(art::blankCard());
    }
    Object* views = root.addChild("Cards");
    for (int k = 1; k <= 52; ++k) {
      Object* c = views->addChild("Card" + std::to_string(k));
      c->setSize({art::kCardWidth, art::kCardHeight});
      c->addComponent<Image>().setSprite(art::cardBack(1));
      if (k <= 10) {
        c->setLocalPosition({kLargeX[k], k <= 5 ? 300.0f : 120.0f, 0});
      } else if (k <= 20) {
        c->setLocalPosition({kSmallX[k - 10], -130, 0});
        c->setLocalScale(0.5f);
      } else {
        c->setLocalPosition({-30, -400, 0});
      }
      cards.push_back(c);
    }
    label(root, "Touch the draw pile or the discard pile", 0, 540, 760, 30);
    label(root, "Player 1", -200, 470, 360, 34, Align::Left, true);
    label(root, "0", 200, 470, 360, 30, Align::Right);
    label(root, "Computer", -200, -30, 360, 28, Align::Left, true);
    label(root, "1", 200, -30, 360, 26, Align::Right);
    label(root, "Draw", -30, -500, 130, 22);
    label(root, "Discard", 100, -500, 130, 22);
    label(root, "Active", 230, -500, 130, 22);
    label(root, "Wild card: Jack", 330, -380, 130, 18, Align::Right);
    label(root, "Speed 1.0", 330, -410, 130, 18, Align::Right);
    Object* button = root.addChild("ActionButton");
    button->setLocalPosition({0, -580, 0});
    button->setSize({300, 80});
    button->addComponent<Image>().setSprite(art::button());
    label(*button, "Discard", 0, 0, 300, 36, Align::Center, true, {30, 30, 40, 255});
    label(root, "Tip: a wild card fits any slot", 0, -625, 760, 24);
    for (int s = 1; s <= 3; ++s) label(root, std::to_string(s).c_str(), kLargeX[s], 390, 60, 20);
  }
};

Table& table() {
  static Table t;
  return t;
}

bool ready(benchmark::State& state) {
  if (table().backend) return true;
  state.SkipWithError(("no window: " + table().error).c_str());
  return false;
}

void setFaces(bool up) {
  for (int k = 1; k <= 20; ++k)
    table().cards[k - 1]->getComponent<Image>()->setSprite(up ? art::cardFace(k * 2)
                                                              : art::cardBack(1));
}

// The steady state: everything painted, one frame drawn and presented. A frame paints
// only what changed since the last one, so here it finds nothing to paint.
void BM_RenderDealtTable(benchmark::State& state) {
  if (!ready(state)) return;
  setFaces(false);
  table().backend->render(*table().scene);
  for (auto _ : state) table().backend->render(*table().scene);
}
BENCHMARK(BM_RenderDealtTable)->Unit(benchmark::kMillisecond);

// The whole dealt table painted again every frame: the cloth's tint changes by a trace,
// and the cloth lies under everything.
void BM_RenderDealtTableWhole(benchmark::State& state) {
  if (!ready(state)) return;
  setFaces(false);
  Image* cloth = table().scene->root().child(0)->getComponent<Image>();
  table().backend->render(*table().scene);
  bool odd = false;
  for (auto _ : state) {
    odd = !odd;
    cloth->setTint({odd ? std::uint8_t{254} : std::uint8_t{255}, 255, 255, 255});
    table().backend->render(*table().scene);
  }
  cloth->setTint({255, 255, 255, 255});
}
BENCHMARK(BM_RenderDealtTableWhole)->Unit(benchmark::kMillisecond);

void BM_RenderTableFacesUp(benchmark::State& state) {
  if (!ready(state)) return;
  setFaces(true);
  table().backend->render(*table().scene);
  for (auto _ : state) table().backend->render(*table().scene);
  setFaces(false);
}
BENCHMARK(BM_RenderTableFacesUp)->Unit(benchmark::kMillisecond);

// A frame after the sprites changed: the cloth, backs, markers and button are
// painted again (the labels stay cached).
void BM_RenderAfterRepaint(benchmark::State& state) {
  if (!ready(state)) return;
  setFaces(false);
  for (auto _ : state) {
    Sprites::define("bench-touch", [](Painter&) {});  // drops the painted sprites
    table().backend->render(*table().scene);
  }
}
BENCHMARK(BM_RenderAfterRepaint)->Unit(benchmark::kMillisecond);

// A full frame of the real table scene during a swap whose slot card turns over:
// the game's update on the headless clock, then the whole table drawn by the
// software renderer at 540 x 864 (or TENSLOTS_BENCH_WINDOW, landscape when wider
// than tall). Goal: at most 8 ms.
void BM_FrameOfTableDuringSwap(benchmark::State& state) {
  if (!ready(state)) return;
  bench::TableDriver game(/*place=*/true);
  Backend& backend = *table().backend;
  bench::TimeBusyFrames(
      state, game, [&] { return game.swapping(); },
      [&] {
        game.frame();
        backend.render(*game.engine().activeScene());
      },
      "swaps");
}
BENCHMARK(BM_FrameOfTableDuringSwap)->Unit(benchmark::kMillisecond);

// A full frame of the real table scene while the cards are stacked and dealt, from
// Start Game until the table waits for the first draw, drawn as the window draws it
// (only what changed): the same frames measure_deal.sh times in a real window, here
// on the headless clock, so two builds compare without the window's timing.
// frames_each is how many frames a deal takes.
void BM_FrameOfTableDuringDeal(benchmark::State& state) {
  if (!ready(state)) return;
  bench::TableDriver game(/*place=*/false);
  Backend& backend = *table().backend;
  bench::TimeBusyFrames(
      state, game,
      [&] {
        // Until the first card of the hand is drawn: the turns' own pauses between
        // players come back to Step07 too.
        const TableProbe t = game.state();
        const std::string step = t.step();
        return step >= "Step03" && step < "Step08" && t.lastDrawn() <= 20;
      },
      [&] {
        game.frame();
        backend.render(*game.engine().activeScene());
      },
      "deals");
}
BENCHMARK(BM_FrameOfTableDuringDeal)->Unit(benchmark::kMillisecond);

// Painting card face state.range(0) of the deck `deckId` at the size of a full-size card
// in the 540 x 864 window.
void PaintFaces(benchmark::State& state, const std::string& deckId) {
  art::defineSprites();
  art::useCardDeck(deckId);
  Fonts fonts;
  const PaintFn* paint = Sprites::paint(art::cardFace(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    CairoPainter painter(78, 109, &fonts);
    (*paint)(painter);
    benchmark::DoNotOptimize(painter.width());
  }
  state.SetLabel(art::cardDeckId());
}

void BM_PaintCardFace(benchmark::State& state) { PaintFaces(state, art::kBuiltInDeck); }
BENCHMARK(BM_PaintCardFace)->Arg(1)->Arg(10)->Arg(25)->Unit(benchmark::kMicrosecond);

// The same faces from the default installed deck (the built-in ones where none is).
void BM_PaintDeckFace(benchmark::State& state) {
  PaintFaces(state, art::defaultDeckId(art::installedDecks()));
}
BENCHMARK(BM_PaintDeckFace)->Arg(1)->Arg(10)->Arg(52)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
