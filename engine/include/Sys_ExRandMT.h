// The Mersenne Twister (MT19937) behind the engine's random helpers: the
// reference seeding, regeneration and tempering, so a seed gives the
// published sequence.
#pragma once

#include <cstdint>

namespace qvk {

class CNRandMT {
 public:
  static constexpr int N = 624;

  // Unseeded: the first draw seeds with 5489.
  CNRandMT() = default;
  // Seeded at once.
  explicit CNRandMT(uint32_t seed) { Seed(seed); }

  // The reference seeding.
  void Seed(uint32_t seed);
  // The next tempered 32-bit number.
  uint32_t GetU32();
  // The next number shifted right by 1 (0 to 2^31 - 1).
  uint32_t GetU31() { return GetU32() >> 1; }
  // Regenerates all 624 state words; only when they are used up.
  void Twist();

 private:
  static constexpr int UNSEEDED = N + 1;
  static constexpr uint32_t DEFAULT_SEED = 5489u;

  uint32_t m_mt[N] = {};
  int m_mti = UNSEEDED;
};

}  // namespace qvk
