// The two slot rows: the controlling player's row is large (two lines of five at
// full size), the other small (one line of ten at half size).
#include "engine/Object.h"
#include "table/PassPlay.h"

void PassPlay::FillSlotLayoutTables() {
  // The large rows are built from slot 3 at 0 in steps of 130; the small row from
  // element 0 at -357.5 in steps of 65.
  for (int s = 1; s <= 10; ++s) {
    // Slots 1 to 5 and 6 to 10 both give columns 0 to 4, so slot 8 stands under slot 3 at x = 0
    // and the ends of each line are at -260 and 260.
    const int column = (s - 1) % 5;
    const float largeX = -260.0f + 130.0f * static_cast<float>(column);
    const bool firstLine = s <= 5;
    PlayerLargeX[s] = largeX;
    OpponentLargeX[s] = largeX;
    PlayerLargeY[s] = firstLine ? 300.0f : 120.0f;
    OpponentLargeY[s] = firstLine ? 100.0f : -80.0f;
  }
  // Element 0 is filled as the origin of the steps, though slots start at 1. Slot 1 is at -292.5
  // and slot 10 at 292.5, which centres the row on 0.
  for (int i = 0; i <= 10; ++i) {
    const float smallX = -357.5f + 65.0f * static_cast<float>(i);
    PlayerSmallX[i] = smallX;
    OpponentSmallX[i] = smallX;
  }
  for (int s = 1; s <= 10; ++s) {
    PlayerSmallY[s] = 350.0f;
    OpponentSmallY[s] = -130.0f;
  }
}

// Works in three passes: record where each card stands, choose the target tables, then start one
// MoveSlots per card. Cards therefore glide from their present place, wherever that is.
void PassPlay::MoveSlotController(const std::string& configuration) {
  Debug("PassPlay-MoveSlotController");
  for (int s = 1; s <= 10; ++s) {
    if (HostCard[s] != 0 && CardObjects[HostCard[s]] != nullptr) {
      const engine::Object* view = CardObjects[HostCard[s]];
      FromPlayerX[s] = view->localPosition().x;
      FromPlayerY[s] = view->localPosition().y;
      FromPlayerScale[s] = view->localScale().x;
    }
    if (ClientCard[s] != 0 && CardObjects[ClientCard[s]] != nullptr) {
      const engine::Object* view = CardObjects[ClientCard[s]];
      FromOpponentX[s] = view->localPosition().x;
      FromOpponentY[s] = view->localPosition().y;
      FromOpponentScale[s] = view->localScale().x;
    }
  }

  // "initial" and "player" both give the host's cards the large row. A name that matches no branch
  // leaves the targets of the previous call in force.
  if (configuration == "initial" || configuration == "player") {
    for (int s = 1; s <= 10; ++s) {
      ToPlayerX[s] = PlayerLargeX[s];
      ToPlayerY[s] = PlayerLargeY[s];
      ToPlayerScale[s] = 1;
      ToOpponentX[s] = OpponentSmallX[s];
      ToOpponentY[s] = OpponentSmallY[s];
      ToOpponentScale[s] = 0.5f;
    }
  } else if (configuration == "opponent") {
    for (int s = 1; s <= 10; ++s) {
      ToPlayerX[s] = PlayerSmallX[s];
      ToPlayerY[s] = PlayerSmallY[s];
      ToPlayerScale[s] = 0.5f;
      ToOpponentX[s] = OpponentLargeX[s];
      ToOpponentY[s] = OpponentLargeY[s];
      ToOpponentScale[s] = 1;
    }
  }

  // The same tests as in the first pass keep empty slots out, so a From value left over from an
  // earlier call is not used. The moves are started without waiting between them and run side by
  // side.
  for (int s = 1; s <= 10; ++s) {
    if (HostCard[s] != 0 && CardObjects[HostCard[s]] != nullptr)
      startSequence(MoveSlots(CardObjects[HostCard[s]], FromPlayerX[s], FromPlayerY[s],
                              FromPlayerScale[s], ToPlayerX[s], ToPlayerY[s], ToPlayerScale[s]));
    if (ClientCard[s] != 0 && CardObjects[ClientCard[s]] != nullptr)
      startSequence(MoveSlots(CardObjects[ClientCard[s]], FromOpponentX[s], FromOpponentY[s],
                              FromOpponentScale[s], ToOpponentX[s], ToOpponentY[s],
                              ToOpponentScale[s]));
  }
}

// Moves in ten equal steps after a first wait. Going from scale 0.5 to 1, ds is -0.05, so
// subtracting it gives 0.55 after the first step. The object must outlive the sequence, which
// keeps a plain pointer across its waits.
engine::Sequence PassPlay::MoveSlots(engine::Object* go, float fromX, float fromY,
                                     float fromScale, float toX, float toY, float toScale) {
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
  // Setting the target outright removes the rounding error of ten subtractions. ReShuffleTheCards
  // depends on it when it compares a card's scale with exactly 1.
  go->setLocalScale(toScale);
  go->setLocalPosition({toX, toY, 0});
  go->bringToFront();
}
