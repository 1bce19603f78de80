// The Mersenne Twister (MT19937) behind the engine's random helpers: the
// reference seeding, regeneration and tempering, so a seed gives the
// published sequence.
#pragma once

#include <cstdint>

namespace qvk {

class CNRandMT {
 public:
  static constexpr int N = 624;

  // Unseeded: the first draw seeds with 5489. The state words stay unwritten
  // until then (user-provided, so that no value-initialisation clears them).
  CNRandMT() {}
  // Seeded at once.
  explicit CNRandMT(uint32_t seed) { Seed(seed); }

  // The reference seeding.
  void Seed(uint32_t seed);
  // The next tempered 32-bit number.
  uint32_t GetU32() {
    if (m_mti >= m_nTwisted) Regenerate();
    uint32_t y = m_mt[m_mti++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= y >> 18;
    return y;
  }
  // The next number shifted right by 1 (0 to 2^31 - 1).
  uint32_t GetU31() { return GetU32() >> 1; }
  // Regenerates all 624 state words; only when they are used up.
  void Twist();

 private:
  static constexpr int UNSEEDED = N + 1;
  static constexpr uint32_t DEFAULT_SEED = 5489u;

  // Most generators draw a few dozen numbers in their life: the seeding and
  // the regeneration run only as far as the words drawn need, in the same
  // order as the whole-state algorithm, so the numbers are the same.
  // Makes word m_mti available: a new generation once all are drawn, then
  // the next few words of it.
  void Regenerate();
  // Seeding words up to and including `last`.
  void SeedThrough(int last);
  // Regenerates words m_nTwisted..end-1 of the current generation.
  void TwistThrough(int end);

  uint32_t m_mt[N];
  int m_mti = UNSEEDED;
  int m_nSeeded = 0;   // words [0, m_nSeeded) hold the seeding (or a later generation)
  int m_nTwisted = N;  // words [0, m_nTwisted) belong to the generation being drawn
};

}  // namespace qvk
