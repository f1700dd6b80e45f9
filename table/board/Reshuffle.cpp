// Rebuilding an empty draw pile from every card outside the slots, and laying the
// table out again: re-stack face down, re-deal the slot cards.
#include "engine/Object.h"
#include "engine/Widgets.h"
#include "table/PassPlay.h"

void PassPlay::ReShuffleTheCards() {
  Trace();
  table::TableState& t = state();
  using Where = table::CardPlace::Where;

  if (StatusText != nullptr) StatusText->setText("Reshuffling Remaining Cards - Please Wait");
  inReshuffleMode = true;
  const engine::Object* player1First = CardObjects[t.side(1).card[1]];
  const bool player1Large = player1First != nullptr && player1First->localScale().x == 1.0f;

  // The new deck is built beside the live one, which stays untouched until it is
  // complete: first the slot cards, player 1's then player 2's, keeping their
  // face-up flags and face-value records; slots above a side's count stay empty.
  std::array<table::Position, kDeckSize> deck;
  deck.fill({0, table::kDrawPile, false});
  std::array<table::Side, 2> sides = t.sides;
  int j = 0;
  for (int player : {1, 2}) {
    const table::Side& old = t.side(player);
    table::Side& side = sides[player - 1];
    side.card.fill(0);
    side.faceValue.fill(0);
    for (int s = 1; s <= old.SlotCount(); ++s) {
      ++j;
      deck[j] = {t.deck[old.card[s]].card, table::CardPlace::InSlot(player, s),
                 t.deck[old.card[s]].faceUp};
      side.card[s] = j;
      side.faceValue[s] = old.faceValue[s];
    }
  }
  t.lastCardDrawnFromStack = j;
  // Everything else returns face down, in the order of its old position.
  for (int k = 1; k <= 52; ++k) {
    if (t.deck[k].place.where == Where::Slot) continue;
    ++j;
    deck[j] = {t.deck[k].card, table::kDrawPile, false};
  }
  totalCardsInDeck = j;

  t.deck = deck;
  t.sides = sides;
  t.currentCardInActiveSlot = 0;
  t.currentCardInDiscardStack = GetCardWithStatus(table::kDiscardTop);
  startSequence(PlaceReshuffled(player1Large));
}

engine::Sequence PassPlay::PlaceReshuffled(bool player1Large) {
  Trace();
  int n = 0;
  for (int k = totalCardsInDeck; k >= 1; --k) {
    ++n;
    // The stacking of a new hand, with the scale of the slot rows undone.
    SetCardScale(k, 1.0f);
    PutOnDrawPile(k, n);
    co_await engine::wait(0.01);
  }
  co_await engine::wait(0.01);
  startSequence(PlaceReshuffled2(player1Large));
}

engine::Sequence PassPlay::PlaceReshuffled2(bool player1Large) {
  Trace();
  table::TableState& t = state();
  co_await engine::wait(0.1);
  int c = 0;
  cardsInMotion = 0;
  // Player 1's slots first, whoever controls; the rows keep their sizes.
  for (int player : {1, 2}) {
    table::Side& side = t.side(player);
    const bool large = (player == 1) == player1Large;
    for (int s = 1; s <= side.SlotCount() && s <= 10; ++s) {
      ++c;
      side.card[s] = c;
      t.deck[c].place = table::CardPlace::InSlot(player, s);
      if (side.faceUp[s] && CardSprites[c] != nullptr)
        CardSprites[c]->setSprite(CardImages[t.deck[c].card]);
      const table::Spot to = large ? side.large[s] : side.small[s];
      startSequence(StepxxMoveCards(s, c, to.x, to.y, to.scale));
      co_await engine::wait(0.25);
    }
  }
  startSequence(StepxxCheckCards());
}
