/*
 * Fills a deck and shuffles it in place; Generate does not clear first, so calling it twice leaves
 * 104 cards.
 */
#include "table/Deck.h"

#include <utility>

#include "platform/Random.h"

void Deck::Generate() {
  for (Type t : {Type::Type1, Type::Type2, Type::Type3, Type::Type4})
    for (int i = 0; i < 13; ++i) cards.push_back(Card{t});
}

void Deck::Shuffle(Deck& deck) {
  const int count = static_cast<int>(deck.cards.size());
  // With fewer than two cards the loop does not run.
  for (int i = 1; i < count; ++i) {
    const int r = platform::random().range(i, count);
    std::swap(deck.cards[i], deck.cards[r]);
  }
}
