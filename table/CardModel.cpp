// Card identities, names and face values, and the small lookups over the deck.
#include "engine/Object.h"
#include "table/PassPlay.h"

namespace {

std::array<std::string, PassPlay::kDeckSize> CardNames() {
  static const char* const kRanks[] = {"Ace", "2", "3",  "4",    "5",     "6",   "7",
                                       "8",   "9", "10", "Jack", "Queen", "King"};
  static const char* const kSuits[] = {"Spades", "Clubs", "Diamonds", "Hearts"};
  std::array<std::string, PassPlay::kDeckSize> names;
  // Index 0 keeps an empty name and stands for no card. Card 14 gives rank 13 % 13 = 0 and suit 13
  // / 13 = 1, the Ace of Clubs.
  for (int c = 1; c <= 52; ++c)
    names[c] = std::string(kRanks[(c - 1) % 13]) + " of " + kSuits[(c - 1) / 13];
  return names;
}

constexpr std::array<int, PassPlay::kDeckSize> CardFaceValues() {
  std::array<int, PassPlay::kDeckSize> values{};
  // Suits do not count: card 26 gives 25 % 13 + 1 = 13, as card 13 does.
  for (int c = 1; c <= 52; ++c) values[c] = ((c - 1) % 13) + 1;
  return values;
}

}  // namespace

const std::array<std::string, PassPlay::kDeckSize> PassPlay::CardName = CardNames();
const std::array<int, PassPlay::kDeckSize> PassPlay::CardFaceValue = CardFaceValues();

// When several cards share the place, the highest index is returned; 0 means none is there.
int PassPlay::GetCardWithStatus(table::CardPlace place) const {
  int found = 0;
  for (int k = 1; k <= totalCardsInDeck && k < kDeckSize; ++k)
    if (state().deck[k].place == place) found = k;
  return found;
}

// The match is exact, case included; an unknown name gives 0.
int PassPlay::FindCard(const std::string& cardName) {
  int found = 0;
  for (int c = 1; c <= 52; ++c)
    if (CardName[c] == cardName) found = c;
  return found;
}

// A null object is ignored, and setActive is called only on a change.
void PassPlay::ObjectVisible(engine::Object* obj, bool newVisiblityStatus) {
  if (obj != nullptr && obj->visible() != newVisiblityStatus) obj->setActive(newVisiblityStatus);
}

void PassPlay::Debug(const std::string&) {}
