// The two slot rows: the controlling player's row is large (two lines of five at
// full size), the other small (one line of ten at half size).
#include "engine/Object.h"
#include "table/PassPlay.h"

void PassPlay::FillSlotLayoutTables() {
  // The large rows are built from slot 3 at 0 in steps of 130; the small row from
  // element 0 at -357.5 in steps of 65.
  for (int player : {1, 2}) {
    table::Side& side = state().side(player);
    for (int s = 1; s <= 10; ++s) {
      const int column = (s - 1) % 5;
      const bool firstLine = s <= 5;
      const float y = player == 1 ? (firstLine ? 300.0f : 120.0f) : (firstLine ? 100.0f : -80.0f);
      side.large[s] = {-260.0f + 130.0f * static_cast<float>(column), y, 1};
    }
    for (int i = 0; i <= 10; ++i) {
      // The place left of slot 1 keeps the line's height of 0.
      const float y = i == 0 ? 0.0f : (player == 1 ? 350.0f : -130.0f);
      side.small[i] = {-357.5f + 65.0f * static_cast<float>(i), y, 0.5f};
    }
  }
}

void PassPlay::MoveSlotController(int largePlayer) {
  Trace();
  for (int player : {1, 2}) {
    table::Side& side = state().side(player);
    const bool large = player == largePlayer;
    for (int s = 1; s <= 10; ++s) {
      if (side.card[s] != 0 && CardObjects[side.card[s]] != nullptr) {
        const engine::Object* view = CardObjects[side.card[s]];
        side.from[s] = {view->localPosition().x, view->localPosition().y, view->localScale().x};
      }
      side.to[s] = large ? side.large[s] : side.small[s];
    }
  }
  for (int s = 1; s <= 10; ++s) {
    for (int player : {1, 2}) {
      const table::Side& side = state().side(player);
      if (side.card[s] == 0 || CardObjects[side.card[s]] == nullptr) continue;
      const table::Spot from = side.from[s], to = side.to[s];
      startSequence(
          MoveSlots(CardObjects[side.card[s]], from.x, from.y, from.scale, to.x, to.y, to.scale));
    }
  }
}

engine::Sequence PassPlay::MoveSlots(engine::Object* go, float fromX, float fromY, float fromScale,
                                     float toX, float toY, float toScale) {
  co_await engine::wait(0.1);
  constexpr int kSteps = 10;
  const float dx = (fromX - toX) / kSteps;
  const float dy = (fromY - toY) / kSteps;
  const float ds = (fromScale - toScale) / kSteps;
  float x = fromX, y = fromY, s = fromScale;
  for (int i = 0; i < kSteps; ++i) {
    x -= dx;
    y -= dy;
    s -= ds;
    go->setLocalScale(s);
    go->setLocalPosition({x, y, 0});
    co_await engine::wait(0.1);
  }
  go->setLocalScale(toScale);
  go->setLocalPosition({toX, toY, 0});
  go->bringToFront();
}
