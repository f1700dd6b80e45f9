#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Culture.h"

namespace {

class Culture : public ::testing::Test {
 protected:
  void SetUp() override { platform::setLocaleForTests("en_US"); }
  void TearDown() override { platform::setLocaleForTests(""); }
};

int sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

}  // namespace

TEST(CultureLocale, TakenFromTheEnvironmentAsTheCLibraryWould) {
  struct Case {
    const char* lcAll;
    const char* lcCategory;
    const char* lang;
    const char* expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, ""},
      {nullptr, nullptr, "en_US.UTF-8", "en_US"},
      {nullptr, "sv_SE.UTF-8", "en_US.UTF-8", "sv_SE"},
      {"de_DE.UTF-8@euro", "sv_SE", "en_US", "de_DE"},
      {"", "", "fr_FR", "fr_FR"},  // set but empty counts as unset
      {nullptr, nullptr, "C.UTF-8", ""},
      {"POSIX", nullptr, "en_US", ""},
      {nullptr, nullptr, "ja_JP", "ja_JP"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::localeFromEnvironment(c.lcAll, c.lcCategory, c.lang), c.expected)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcCategory ? c.lcCategory : "-") << " "
        << (c.lang ? c.lang : "-");
}

TEST_F(Culture, PinnedLocaleAnswersForEveryCategoryUntilUnpinned) {
  EXPECT_EQ(platform::cultureLocale(platform::CultureCategory::Collate), "en_US");
  EXPECT_EQ(platform::cultureLocale(platform::CultureCategory::Numeric), "en_US");
  EXPECT_EQ(platform::cultureLocale(platform::CultureCategory::Monetary), "en_US");
  platform::setLocaleForTests("sv_SE");
  EXPECT_EQ(platform::cultureLocale(platform::CultureCategory::Collate), "sv_SE");
}

TEST_F(Culture, ComparesByLettersBeforeAccentsAndCase) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  const Case cases[] = {
      {"Émile", "Edgar", 1},  // among the E names, not after Z as its bytes would put it
      {"Émile", "Fred", -1},
      {"Émile", "Emile", 1},  // the accent only breaks the tie
      {"Zoe", "Zoë", -1},
      {"Zoë", "Zoey", -1},
      {"alice", "Bob", -1},    // case does not outweigh the letters
      {"alice", "Alice", -1},  // lower case first in this culture
      {"Anna", "Anna", 0},
      {"", "A", -1},
      {"Hard Computer", "hard computer", 1},
      {"Åsa", "Zed", -1},  // a with ring is an A in English
      {"10", "9", -1},     // digit by digit, as ordinary text
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sign(platform::compareText(c.a, c.b)), c.expected) << c.a << " vs " << c.b;
    EXPECT_EQ(sign(platform::compareText(c.b, c.a)), -c.expected) << c.b << " vs " << c.a;
  }
}

TEST_F(Culture, OrderFollowsTheLocale) {
  // Swedish puts Å after Z; English among the A names.
  EXPECT_LT(platform::compareText("Åsa", "Zed"), 0);
  platform::setLocaleForTests("sv_SE");
  EXPECT_GT(platform::compareText("Åsa", "Zed"), 0);
}

TEST_F(Culture, SortsMixedScriptsAndBadBytesWithoutFailing) {
  std::vector<std::string> names = {"Zoë",      "Ωμέγα",         "Émile", "Иван",  "李小龙",
                                    "محمد",     "さくら",        "Zoe",   "Edgar", "\xff\xfe bad",
                                    "\xe2\x82", "hard computer", "",      "Alice"};
  std::sort(names.begin(), names.end(), platform::CultureLess());
  // Latin names keep their culture order among the rest, and the sort is consistent.
  auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n); };
  EXPECT_LT(at("Alice"), at("Edgar"));
  EXPECT_LT(at("Edgar"), at("Émile"));
  EXPECT_LT(at("Émile"), at("hard computer"));
  EXPECT_LT(at("Zoe"), at("Zoë"));
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), platform::CultureLess()));
  EXPECT_EQ(names.front(), "");
}
