/*
 * Checks what the table shows and holds right after it opens: options read from the preference
 * store, opponent kind and names, a resumed game's scores, and the shuffled deck. The order in the
 * tests is to write preferences or a saved game first, then call Open(), then compare the probe,
 * the PassPlay fields and the on-screen texts. Loops over cases install a fresh in-memory store
 * each round, because the store is shared through the platform layer and keys from one case would
 * otherwise reach the next. Hand sizes and the final deck need PressStartAndDeal() after Open().
 */
#include <fstream>
#include <functional>

#include "TableFixture.h"
#include "art/CardArt.h"
#include "engine/Time.h"
#include "platform/Ads.h"
#include "scores/ScoreStore.h"

namespace {

using GameSetup = TableFixture;

// One row of stored settings and the state expected from it. In these rows timeScale is 5 times
// multiplier, so speed 1 gives 1.5 and 7.5. An out-of-range speed is still kept as the selection,
// while the multiplier falls back to 1.
struct SettingsCase {
  const char* what;
  std::function<void(platform::PreferenceStore&)> store;
  int back, wild, field, speedSelection;
  float multiplier, timeScale;
};

TEST_F(GameSetup, SettingsAreReadWithTheirDefaults) {
  using P = platform::PreferenceStore;
  const SettingsCase cases[] = {
      {"nothing stored", [](P&) {}, 1, 11, 2, 0, 1.0f, 5.0f},
      {"slowest", [](P& p) { p.setInt("SpeedFactor", -5); }, 1, 11, 2, -5, 0.5f, 2.5f},
      {"fastest", [](P& p) { p.setInt("SpeedFactor", 5); }, 1, 11, 2, 5, 5.0f, 25.0f},
      {"speed 1", [](P& p) { p.setInt("SpeedFactor", 1); }, 1, 11, 2, 1, 1.5f, 7.5f},
      {"speed out of range", [](P& p) { p.setInt("SpeedFactor", 9); }, 1, 11, 2, 9, 1.0f, 5.0f},
      {"gray in both lists",
       [](P& p) {
         // The two colour lists are numbered separately: the same text gives 5 for the field and 2
         // for the card back.
         p.setString("FieldColor", "Gray");
         p.setString("BackgroundColor", "Gray");
       },
       2, 11, 5, 0, 1.0f, 5.0f},
      {"red, king, blue",
       [](P& p) {
         p.setString("BackgroundColor", "Red");
         p.setString("WildCard", "King");
         p.setString("FieldColor", "Blue");
       },
       5, 13, 1, 0, 1.0f, 5.0f},
      {"unknown texts leave the fresh fields at 0",
       [](P& p) {
         p.setString("BackgroundColor", "Pink");
         p.setString("WildCard", "Ace");
         // Matching is case-sensitive: "Blue" selects field 1 in the row above, while "blue"
         // matches nothing and leaves 0.
         p.setString("FieldColor", "blue");
       },
       0, 0, 0, 0, 1.0f, 5.0f},
  };
  for (const auto& c : cases) {
    platform::setPrefs(platform::PreferenceStore::inMemory());
    c.store(prefs());
    Open();
    EXPECT_EQ(pp().selectedBackColor, c.back) << c.what;
    EXPECT_EQ(pp().selectedWildCard, c.wild) << c.what;
    EXPECT_EQ(pp().selectedFieldColor, c.field) << c.what;
    EXPECT_EQ(pp().speedSelection, c.speedSelection) << c.what;
    EXPECT_FLOAT_EQ(pp().speedMultiplier, c.multiplier) << c.what;
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.timeScale) << c.what;
    EXPECT_EQ(pp().GameFieldImage->sprite(), art::tableCloth(c.field)) << c.what;
    // An unmatched wild card text leaves 0, which has no card face to compare with.
    if (c.wild != 0) {
      EXPECT_EQ(pp().WildCard4->sprite(), art::cardFace(c.wild)) << c.what;
      // Faces run in blocks of 13 per suit, so adding 39 gives the same rank three suits on: 11
      // becomes 50 and 13 becomes 52.
      EXPECT_EQ(pp().WildCard1->sprite(), art::cardFace(c.wild + 39)) << c.what;
    }
  }
}

TEST_F(GameSetup, ModeAndDifficultyComeFromThePreferences) {
  struct Case {
    // Null leaves the key unstored. That and "Online" both give a computer opponent here;
    // "PassAndPlay" gives a human one.
    const char* playType;
    const char* difficulty;
    bool computer, easy, medium, hard;
    const char* hostCaption;
    const char* guestCaption;
    // The on-screen label and the table's own name differ for a computer, "* Hard" against "Hard
    // Computer", and agree for a human guest.
    const char* opponentName;
    const char* player2Name;
    const char* computerText;
  };
  const Case cases[] = {
      {nullptr, "Easy", true, true, false, false, "Human Player", "Computer", "* Easy",
       "Easy Computer", "* Plays Wild Cards: No\nPlays Cards/Turn: 2"},
      {"Online", "Medium", true, false, true, false, "Human Player", "Computer", "* Medium",
       "Medium Computer", "* Plays Wild Cards: No\nPlays Cards/Turn: Unlimited"},
      {nullptr, "Hard", true, false, false, true, "Human Player", "Computer", "* Hard",
       "Hard Computer", "* Plays Wild Cards: Yes\nPlays Cards/Turn: Unlimited"},
      {"PassAndPlay", "", false, false, false, false, "Host Player", "Guest Player", "Bob", "Bob",
       ""},
  };
  for (const auto& c : cases) {
    platform::setPrefs(platform::PreferenceStore::inMemory());
    if (c.playType != nullptr) prefs().setString("LocalPlayType", c.playType);
    prefs().setString("ComputerDifficulty", c.difficulty);
    prefs().setString("PlayerName", "Ann");
    prefs().setString("GuestName", "Bob");
    Open();
    const std::string what = c.difficulty;
    EXPECT_EQ(table().opponentIsComputer(), c.computer) << what;
    EXPECT_EQ(table().computerIs(ComputerLevel::Easy), c.easy) << what;
    EXPECT_EQ(table().computerIs(ComputerLevel::Medium), c.medium) << what;
    EXPECT_EQ(table().computerIs(ComputerLevel::Hard), c.hard) << what;
    EXPECT_EQ(text("HostTypeText"), c.hostCaption) << what;
    EXPECT_EQ(text("GuestTypeText"), c.guestCaption) << what;
    EXPECT_EQ(text("PlayerName"), "Ann") << what;
    EXPECT_EQ(text("OpponentName"), c.opponentName) << what;
    EXPECT_EQ(table().name(1), "Ann") << what;
    EXPECT_EQ(table().name(2), c.player2Name) << what;
    EXPECT_EQ(text("ComputerPlayText"), c.computerText) << what;
    EXPECT_EQ(table().score(1), 0);
    EXPECT_EQ(table().score(2), 0);
  }
}

TEST_F(GameSetup, UnknownDifficultyKeepsThePreviousVisitsFlags) {
  prefs().setString("ComputerDifficulty", "Hard");
  Open();
  // The checks after the second Open() only mean something if the first one really set Hard, so
  // the test stops here otherwise.
  ASSERT_TRUE(table().computerIs(ComputerLevel::Hard));
  prefs().setString("ComputerDifficulty", "Impossible");
  Open();
  EXPECT_TRUE(table().computerIs(ComputerLevel::Hard));
  EXPECT_FALSE(table().computerIs(ComputerLevel::Easy));
}

namespace {
// Counts calls through pointers to the test's own integers, since the test gives up ownership of
// the service and can't query it afterwards.
struct CountingBanners : platform::BannerAdService {
  struct B : platform::Banner {
    int* loads;
    void loadAd() override { ++*loads; }
  };
  int* inits;
  int* created;
  int* loads;
  void initialize(const std::string&) override { ++*inits; }
  std::unique_ptr<platform::Banner> createBanner(const std::string&, Position) override {
    ++*created;
    auto b = std::make_unique<B>();
    b->loads = loads;
    return b;
  }
};
}  // namespace

TEST_F(GameSetup, ResumedGameKeepsNamesAndHandsAndRequestsTheBanner) {
  int inits = 0, created = 0, loads = 0;
  auto banners = std::make_unique<CountingBanners>();
  banners->inits = &inits;
  banners->created = &created;
  banners->loads = &loads;
  platform::setBannerAds(std::move(banners));

  // On a new game this would mean a human guest, but the saved name "Hard Computer" makes the
  // opponent a computer.
  prefs().setString("LocalPlayType", "PassAndPlay");
  prefs().setString("ComputerDifficulty", "Hard");
  Utilities::SetMidGame("Y", "Ann", "Hard Computer", 3, 6);
  Open();
  EXPECT_EQ(table().name(1), "Ann");
  EXPECT_EQ(table().name(2), "Hard Computer");
  EXPECT_EQ(text("PlayerName"), "Ann");
  EXPECT_EQ(text("OpponentName"), "* Hard");
  EXPECT_EQ(text("PlayerScore"), "3");
  EXPECT_EQ(text("OpponentScore"), "6");
  EXPECT_TRUE(table().opponentIsComputer());
  EXPECT_TRUE(table().computerIs(ComputerLevel::Hard));
  EXPECT_EQ(table().controllingPlayer(), 1);
  EXPECT_EQ(table().startingPlayer(), 1);
  EXPECT_EQ(inits, 1);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(loads, 1);
  // The counters are locals of this test, so the counting service is replaced before they go out
  // of scope.
  platform::setBannerAds(nullptr);

  PressStartAndDeal();
  int host = 0, client = 0;
  for (int s = 1; s <= 10; ++s) {
    // An empty slot holds card 0. A hand has 10 minus the score cards, so scores 3 and 6 deal 7
    // and 4.
    host += table().side(1).card[s] != 0;
    client += table().side(2).card[s] != 0;
  }
  EXPECT_EQ(host, 7);
  EXPECT_EQ(client, 4);
}

TEST_F(GameSetup, ResumedPassAndPlayGameShowsTheGuestByName) {
  prefs().setString("LocalPlayType", "PassAndPlay");
  Utilities::SetMidGame("Y", "Ann", "Bob", 1, 2);
  Open();
  EXPECT_FALSE(table().opponentIsComputer());
  // The guest's name comes from the saved game, as no GuestName is stored here.
  EXPECT_EQ(text("OpponentName"), "Bob");
  EXPECT_EQ(table().score(2), 2);
}

TEST_F(GameSetup, TestFileStartsBothPlayersAtEightHands) {
  // The temporary stream closes at the end of this statement, so the file is complete before
  // Open() runs. With it present the saved 2 becomes 8, while the saved 9 stays.
  std::ofstream(dir_ + "/hand8.txt") << "\n";
  Utilities::SetMidGame("Y", "Ann", "Easy Computer", 9, 2);
  Open();
  EXPECT_EQ(table().score(1), 9);
  EXPECT_EQ(table().score(2), 8);
  EXPECT_EQ(text("OpponentScore"), "8");
}

TEST_F(GameSetup, ShuffleIsAPermutationAndEachPassMovesEveryCard) {
  for (std::uint64_t seed : {1u, 2u, 3u, 99u}) {
    platform::seedRandom(seed);
    std::array<int, PassPlay::kDeckSize> deck{};
    for (int k = 1; k <= 52; ++k) deck[k] = k;
    PassPlay::ShufflePass(deck, 52);
    // A pass is a single cycle through all 52 positions: no card stays in place.
    int k = 1, length = 0;
    // Follows each position to the card it holds until it is back at 1. A shorter cycle returns
    // early with a length below 52; a walk that never returns stops at length 53, so either one
    // fails the check below.
    do {
      EXPECT_NE(deck[k], k);
      k = deck[k];
      ++length;
    } while (k != 1 && length <= 52);
    EXPECT_EQ(length, 52) << seed;
    // Positions count from 1, and a pass must leave the unused element 0 alone.
    EXPECT_EQ(deck[0], 0);
  }

  Open();
  PressStartAndDeal();
  std::array<int, 53> seen{};
  for (int k = 1; k <= 52; ++k) {
    // The range is asserted rather than expected because the value indexes seen below, and a bad
    // one would write outside the array.
    ASSERT_GE(table().cardAt(k), 1);
    ASSERT_LE(table().cardAt(k), 52);
    ++seen[table().cardAt(k)];
  }
  // For the dealt deck only the permutation is checked, not the single cycle, and a card may lie
  // at its own number.
  for (int c = 1; c <= 52; ++c) EXPECT_EQ(seen[c], 1) << c;
}

}  // namespace
