// Card identities, names and face values, and the small lookups over the deck.
#include "engine/Object.h"
#include "table/PassPlay.h"

std::array<std::string, PassPlay::kDeckSize> PassPlay::CardName;
std::array<int, PassPlay::kDeckSize> PassPlay::CardFaceValue;

namespace {
// Built once per process, before the class is first used.
const bool kCardTablesBuilt = (PassPlay::BuildCardTables(), true);
}  // namespace

void PassPlay::BuildCardTables() {
  static const char* const kRanks[] = {"Ace", "2", "3",  "4",    "5",     "6",   "7",
                                       "8",   "9", "10", "Jack", "Queen", "King"};
  static const char* const kSuits[] = {"Spades", "Clubs", "Diamonds", "Hearts"};
  CardName[0] = "";
  CardFaceValue[0] = 0;
  for (int c = 1; c <= 52; ++c) {
    CardFaceValue[c] = ((c - 1) % 13) + 1;
    CardName[c] = std::string(kRanks[(c - 1) % 13]) + " of " + kSuits[(c - 1) / 13];
  }
}

int PassPlay::GetCardWithStatus(const std::string& targetStatus) const {
  int found = 0;
  for (int k = 1; k <= totalCardsInDeck && k < kDeckSize; ++k)
    if (myDeckStatus[k] == targetStatus) found = k;
  return found;
}

int PassPlay::FindCard(const std::string& cardName) {
  (void)kCardTablesBuilt;
  int found = 0;
  for (int c = 1; c <= 52; ++c)
    if (CardName[c] == cardName) found = c;
  return found;
}

void PassPlay::ObjectVisible(engine::Object* obj, bool newVisiblityStatus) {
  if (obj != nullptr && obj->visible() != newVisiblityStatus) obj->setActive(newVisiblityStatus);
}

void PassPlay::Debug(const std::string&) {}
