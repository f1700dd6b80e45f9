/*
 * Checks the seeded generator for repeatable sequences, for bounds and for an even spread, with
 * fixed seeds so each run draws the same numbers. The upper bound of range() is exclusive
 * throughout.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/Random.h"

using platform::Random;

TEST(Random, SameSeedSameSequence) {
  Random a(12345), b(12345), c(12346);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const auto x = a.next();
    EXPECT_EQ(x, b.next());
    differs |= x != c.next();
  }
  EXPECT_TRUE(differs);

  // The shared generator, once seeded, must follow a separate Random with the same seed.
  platform::seedRandom(99);
  Random ref(99);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(platform::random().range(1, 53), ref.range(1, 53));
}

TEST(Random, RangeStaysInBounds) {
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  struct Case {
    int lo, hi;
  };
  // The span from kMin to kMax is 2^32 - 1, which does not fit in an int.
  for (const auto& c : {Case{0, 1}, Case{0, 2}, Case{1, 53}, Case{-5, 5}, Case{kMin, kMax},
                        Case{kMax - 1, kMax}, Case{kMin, kMin + 3}}) {
    Random r(3);
    for (int i = 0; i < 2000; ++i) {
      const int v = r.range(c.lo, c.hi);
      ASSERT_GE(v, c.lo);
      ASSERT_LT(v, c.hi);
    }
  }
  Random r(3);
  EXPECT_EQ(r.range(5, 5), 5);  // empty range
  // Reversed bounds count as empty too and give the lower argument.
  EXPECT_EQ(r.range(7, 3), 7);
}

TEST(Random, RangeIsUniform) {
  Random r(2024);
  constexpr int kBins = 10, kDraws = 10000;
  std::vector<int> count(kBins);
  for (int i = 0; i < kDraws; ++i) ++count[r.range(0, kBins)];
  double chi2 = 0;
  for (int n : count) chi2 += (n - kDraws / kBins) * (n - kDraws / kBins) / double(kDraws / kBins);
  EXPECT_LT(chi2, 40.0);  // 9 degrees of freedom; 40 is far in the tail

  // A span of 3 * 2^30: reducing a 32-bit draw by modulo would put half the draws,
  // not a third, into the lowest third.
  const int lo = std::numeric_limits<int>::min();
  const std::int64_t span = 3ll << 30;
  // Comes to 1073741824, still a valid int.
  const int hi = static_cast<int>(lo + span);
  int lowThird = 0;
  constexpr int kWide = 3000;
  for (int i = 0; i < kWide; ++i) lowThird += r.range(lo, hi) < lo + (span / 3);
  // An even spread puts about 1000 of 3000 draws here, modulo about 1500, far outside the
  // tolerance of 150.
  EXPECT_NEAR(lowThird, kWide / 3, 150);
}
