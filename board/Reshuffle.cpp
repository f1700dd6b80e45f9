// Rebuilding an empty draw pile from every card outside the slots, and laying the
// table out again: re-stack face down, re-deal the slot cards.
#include "engine/Object.h"
#include "engine/Widgets.h"
#include "table/PassPlay.h"

void PassPlay::ReShuffleTheCards(int) {}
engine::Sequence PassPlay::PlaceReshuffled(const std::array<int, kDeckSize>&,
                                           const std::array<std::string, kDeckSize>&, int, bool,
                                           bool) {
  co_return;
}
engine::Sequence PassPlay::PlaceReshuffled2(int, int, int, bool, bool) { co_return; }
