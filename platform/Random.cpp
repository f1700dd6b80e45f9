/*
 * Spreads a 64-bit seed over four state words, steps them with shifts and xors, and lets range()
 * scale the outputs. The shared generator is built on the first random() call unless seedRandom()
 * came earlier. A later seedRandom() restarts it in place, so references already handed out follow
 * the new sequence.
 */
#include "platform/Random.h"

#include <chrono>
#include <optional>
#include <random>

namespace platform {

namespace {

std::uint64_t splitmix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// k must be 1 to 31, since a shift by 32 is undefined; next() passes 7 and 11.
std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint64_t systemSeed() {
  std::uint64_t seed = 0;
  try {
    std::random_device device;
    seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  } catch (...) {
    // No entropy source: fall back to the clock, which still differs between runs.
  }
  return seed ^ static_cast<std::uint64_t>(
                    std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

std::optional<Random>& processRandom() {
  static std::optional<Random> r;
  return r;
}

}  // namespace

Random::Random(std::uint64_t seed) {
  std::uint64_t state = seed;
  for (int i = 0; i < 4; i += 2) {
    std::uint64_t v = splitmix64(state);
    s_[i] = static_cast<std::uint32_t>(v);
    s_[i + 1] = static_cast<std::uint32_t>(v >> 32);
  }
  // The all-zero state is the generator's one fixed point.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t Random::next() {
  const std::uint32_t result = rotl(s_[1] * 5, 7) * 9;
  // Taken before s_[1] changes below; reordering these steps would change the sequence a seed
  // gives.
  const std::uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 11);
  return result;
}

int Random::range(int minInclusive, int maxExclusive) {
  // Also keeps span above zero for the modulo below.
  if (maxExclusive <= minInclusive) return minInclusive;
  // Lemire's multiply-and-reject: unbiased without a division in the common case.
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) -
                                               static_cast<std::int64_t>(minInclusive));
  std::uint64_t m = static_cast<std::uint64_t>(next()) * span;
  auto low = static_cast<std::uint32_t>(m);
  if (low < span) {
    // This is 2^32 mod span. For span 6 it is 4: a next() of 0x80000000 leaves low 0 and is
    // redrawn, while 0x80000001 leaves low 6 and yields offset 3.
    const std::uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      m = static_cast<std::uint64_t>(next()) * span;
      low = static_cast<std::uint32_t>(m);
    }
  }
  // Added in 64 bits because the offset alone can exceed int.
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                          static_cast<std::int64_t>(m >> 32));
}

Random& random() {
  auto& r = processRandom();
  if (!r) r.emplace(systemSeed());
  return *r;
}

void seedRandom(std::uint64_t seed) { processRandom().emplace(seed); }

}  // namespace platform
