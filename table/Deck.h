// A plain deck of typed cards, kept beside the table's own card model.
#pragma once

#include <vector>

enum class Type { Dummy = 0, Type1 = 1, Type2 = 2, Type3 = 3, Type4 = 4 };

struct Card {
  Type type = Type::Dummy;
};

class Deck {
 public:
  std::vector<Card> cards;

  // Appends 13 cards of each of Type1 to Type4, in that order.
  void Generate();
  // For each index i from 1 to count - 1, swaps element i with one at a uniformly
  // random index from i to count - 1; element 0 never moves.
  static void Shuffle(Deck& deck);
};
