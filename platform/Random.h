// Our own random generator (xoshiro128**), so a seeded game deals the same on every
// platform. Unseeded by default: the process seeds it from the system once.
#pragma once

#include <cstdint>

namespace platform {

class Random {
 public:
  explicit Random(std::uint64_t seed);
  std::uint32_t next();
  // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int range(int minInclusive, int maxExclusive);

 private:
  std::uint32_t s_[4];
};

// The process-wide generator used by the game.
Random& random();
void seedRandom(std::uint64_t seed);

}  // namespace platform
