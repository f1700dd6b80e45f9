/*
 * Pins down how cards are numbered, how they are looked up by name or status, and what the plain
 * deck keeps when it is generated and shuffled. Card numbers and table positions start at 1, which
 * leaves 0 as the answer of both lookups when nothing matches. The status and visibility tests
 * work on an opened table; the others need none.
 */
#include <map>

#include "TableFixture.h"
#include "table/Deck.h"

namespace {

TEST(CardModel, NamesAndFaceValues) {
  EXPECT_EQ(PassPlay::CardName[0], "");
  EXPECT_EQ(PassPlay::CardFaceValue[0], 0);
  // Each suit takes thirteen numbers, ace first: 38 is 2 x 13 + 12, the queen of the third suit.
  const std::map<int, std::pair<const char*, int>> cards = {
      {1, {"Ace of Spades", 1}},     {10, {"10 of Spades", 10}},   {13, {"King of Spades", 13}},
      {14, {"Ace of Clubs", 1}},     {24, {"Jack of Clubs", 11}},  {38, {"Queen of Diamonds", 12}},
      {51, {"Queen of Hearts", 12}}, {52, {"King of Hearts", 13}},
  };
  for (const auto& [c, expected] : cards) {
    EXPECT_EQ(PassPlay::CardName[c], expected.first) << c;
    EXPECT_EQ(PassPlay::CardFaceValue[c], expected.second) << c;
    EXPECT_EQ(PassPlay::FindCard(expected.first), c);
  }
  EXPECT_EQ(PassPlay::FindCard(""), 0);
  EXPECT_EQ(PassPlay::FindCard("Joker"), 0);
}

using CardLookup = TableFixture;

TEST_F(CardLookup, GetCardWithStatusTakesTheHighestPositionInPlay) {
  Open();
  PassPlay& t = pp();
  // Gives every position a neutral status, so that only the three set below can match.
  for (int k = 1; k <= TableProbe::kCards; ++k) table().setStatus(k, "undealt");
  table().setStatus(3, "Discarded");
  table().setStatus(17, "Discarded");
  table().setStatus(40, "ActiveSlot");
  table().setCardsInDeck(52);
  EXPECT_EQ(t.GetCardWithStatus(table::kDiscarded), 17);
  EXPECT_EQ(t.GetCardWithStatus(table::kDiscardTop), 0);
  table().setCardsInDeck(30);  // positions above the deck in play are not looked at
  EXPECT_EQ(t.GetCardWithStatus(table::kActive), 0);
}

TEST_F(CardLookup, ObjectVisibleChangesOnlyWhatDiffers) {
  Open();
  engine::Object* box = obj("HostBox");
  engine::Object* name = obj("PlayerName");
  PassPlay::ObjectVisible(name, true);
  EXPECT_TRUE(name->activeSelf());
  box->setActive(false);
  PassPlay::ObjectVisible(name, false);  // already invisible through its parent
  EXPECT_TRUE(name->activeSelf());
  // The name's own active flag was left on, so showing the parent is enough to bring it back.
  PassPlay::ObjectVisible(box, true);
  EXPECT_TRUE(name->visible());
}

TEST(PlainDeck, GenerateAndShuffleKeepTheFirstCard) {
  platform::seedRandom(5);
  Deck deck;
  deck.Generate();
  ASSERT_EQ(deck.cards.size(), 52u);
  EXPECT_EQ(deck.cards[0].type, Type::Type1);
  EXPECT_EQ(deck.cards[13].type, Type::Type2);
  EXPECT_EQ(deck.cards[51].type, Type::Type4);
  std::map<Type, int> before;
  // Counts per type reveal a card lost to or gained from another type, whatever the new order.
  for (const Card& c : deck.cards) ++before[c.type];
  Deck::Shuffle(deck);
  std::map<Type, int> after;
  for (const Card& c : deck.cards) ++after[c.type];
  EXPECT_EQ(before, after);
  EXPECT_EQ(deck.cards[0].type, Type::Type1);
}

}  // namespace
