/*
 * Checks CNRandMT, the Mersenne Twister MT19937, against known values, std::mt19937 and
 * WholeStateMT, a plain version that rebuilds all 624 words in one go. Tests draw from both sides
 * in step, across the points where the state is regenerated and after reseeding at awkward
 * positions, since those are where an incremental generator could drift. Further tests cover the
 * helpers that scale a draw into a range, the global generator and the run-time library's rand.
 * The last one covers the loop guard that throws when its limit is reached.
 */
#include "Sys_CNInfinityLoopException.h"
#include "Sys_CustomAssert.h"
#include "Sys_ExRandMT.h"
#include "Sys_NRand.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// The textbook generator: the whole state seeded at once and regenerated at
// once when used up.
class WholeStateMT {
 public:
  // Each word depends on the one before it, and the arithmetic relies on unsigned wrap-around at
  // 32 bits.
  explicit WholeStateMT(uint32_t seed) : m_mt(624) {
    m_mt[0] = seed;
    for (uint32_t i = 1; i < 624; ++i) m_mt[i] = 1812433253u * (m_mt[i - 1] ^ (m_mt[i - 1] >> 30)) + i;
  }
  uint32_t Next() {
    if (m_i == 624) Regenerate();
    uint32_t y = m_mt[m_i++];
    // The mixing is done on a copy; the word in the state must stay as it is for the next
    // regeneration.
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    return y ^ (y >> 18);
  }

 private:
  void Regenerate() {
    for (size_t k = 0; k < 624; ++k) {
      // The top bit comes from this word and the lower 31 from the next one.
      const uint32_t y = (m_mt[k] & 0x80000000u) | (m_mt[(k + 1) % 624] & 0x7fffffffu);
      // Works in place and in rising order: from k = 227 on, the index k + 397 wraps to words this
      // pass has already replaced, as the algorithm requires.
      m_mt[k] = m_mt[(k + 397) % 624] ^ (y >> 1) ^ ((y & 1u) != 0 ? 0x9908b0dfu : 0u);
    }
    m_i = 0;
  }
  std::vector<uint32_t> m_mt;
  // Starts as used up, so the first draw regenerates and the seeded words themselves are never
  // handed out.
  size_t m_i = 624;
};

class RandMTTest : public ::testing::Test {
 protected:
  void SetUp() override { qvk::NSetAssertOptions(11); }
};

TEST_F(RandMTTest, SeedOf5489GivesThePublishedSequence) {
  qvk::CNRandMT rand(5489);
  const uint32_t first[] = {3499211612u, 581869302u, 3890346734u, 3586334585u, 545404204u};
  for (uint32_t expected : first) EXPECT_EQ(rand.GetU32(), expected);
  // Skips draws 6 to 9,999, so that the next one is number 10,000.
  for (int i = 5; i < 9999; ++i) rand.GetU32();
  EXPECT_EQ(rand.GetU32(), 4123659995u);
}

TEST_F(RandMTTest, UnseededGeneratorStartsAsSeed5489) {
  qvk::CNRandMT unseeded;
  qvk::CNRandMT seeded(5489);
  for (int i = 0; i < 1300; ++i) ASSERT_EQ(unseeded.GetU32(), seeded.GetU32()) << i;
}

TEST_F(RandMTTest, AnySeedMatchesTheReferenceAcrossSeveralRegenerations) {
  for (uint32_t seed : {0u, 1u, 19650218u, 0xFFFFFFFFu}) {
    qvk::CNRandMT rand;
    rand.Seed(seed);
    std::mt19937 reference(seed);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(rand.GetU32(), reference()) << "seed " << seed << " draw " << i;
  }
}

// Seeds spread over the whole range, each drawn across several
// regenerations, and short runs as most generators draw.
TEST_F(RandMTTest, ManySeedsMatchTheWholeStateAlgorithm) {
  for (uint32_t s = 0; s < 64; ++s) {
    const uint32_t seed = s * 0x9E3779B9u + (s & 7);
    qvk::CNRandMT rand(seed);
    WholeStateMT reference(seed);
    // Every fourth seed runs into its fifth generation. The others draw 11 * s numbers, from 11 to
    // 693, so some stop inside the first generation and some just after it.
    const int draws = s % 4 == 0 ? 2600 : static_cast<int>(s * 11 % 700);
    for (int i = 0; i < draws; ++i) ASSERT_EQ(rand.GetU32(), reference.Next()) << "seed " << seed << " draw " << i;
  }
}

// Reseeding part-way through a generation, or right at its end, starts the
// new seed's sequence, whatever the old state had reached.
TEST_F(RandMTTest, ReseedingAtAnyPointGivesTheNewSeedsSequence) {
  // 226 and 227 lie on either side of the point where k + 397 wraps, and 623 to 625 surround the
  // end of a generation.
  for (int before : {0, 1, 7, 8, 9, 226, 227, 400, 623, 624, 625, 1300}) {
    qvk::CNRandMT rand(12345);
    for (int i = 0; i < before; ++i) rand.GetU32();
    rand.Seed(678u + static_cast<uint32_t>(before));
    WholeStateMT reference(678u + static_cast<uint32_t>(before));
    for (int i = 0; i < 1400; ++i) ASSERT_EQ(rand.GetU32(), reference.Next()) << "after " << before << " draw " << i;
  }
}

// A regeneration called right after seeding, or once every word is drawn,
// gives the generation the draws would have made.
TEST_F(RandMTTest, ExplicitRegenerationGivesTheNextGeneration) {
  qvk::CNRandMT rand(31337);
  WholeStateMT reference(31337);
  // Takes the place of the regeneration that the first draw would have made, so no generation is
  // skipped.
  rand.Twist();
  for (int i = 0; i < 624; ++i) ASSERT_EQ(rand.GetU32(), reference.Next()) << i;
  // All 624 words are drawn by now, so this again replaces the regeneration that was due.
  rand.Twist();
  for (int i = 0; i < 700; ++i) ASSERT_EQ(rand.GetU32(), reference.Next()) << i;
}

TEST_F(RandMTTest, ReseedingRestartsTheSequence) {
  qvk::CNRandMT rand(42);
  const uint32_t first = rand.GetU32();
  for (int i = 0; i < 700; ++i) rand.GetU32();
  rand.Seed(42);
  EXPECT_EQ(rand.GetU32(), first);
}

TEST_F(RandMTTest, U31IsTheU32ShiftedRight) {
  qvk::CNRandMT a(7), b(7);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.GetU31(), b.GetU32() >> 1);
}

TEST_F(RandMTTest, NRandMTScalesTheU31IntoTheBound) {
  qvk::CNRandMT draws(99), check(99);
  for (int i = 0; i < 1000; ++i) {
    const int k = qvk::NRandMT(draws, 100);
    const uint32_t x = check.GetU31();
    // A draw is below 2^31, so the quotient stays under the bound: 2^30 gives 50 and the largest
    // draw gives 99.
    EXPECT_EQ(k, static_cast<int>(static_cast<double>(x) * 100 / 2147483648.0));
    EXPECT_GE(k, 0);
    EXPECT_LT(k, 100);
  }
  EXPECT_EQ(qvk::NRandMT(draws, 0), 0);
}

TEST_F(RandMTTest, GlobalGeneratorStartsWithSeed0AndCanBeReseeded) {
  qvk::CNRandMT seed0(0);
  // Holds only while nothing earlier in the process has drawn from or reseeded the shared
  // generator.
  EXPECT_EQ(qvk::NGetGlobalRand().GetU32(), seed0.GetU32());
  qvk::NSeedGlobalRand(1234);
  qvk::CNRandMT seeded(1234);
  EXPECT_EQ(qvk::NRandGlobal(1000), qvk::NRandMT(seeded, 1000));
  for (int i = 0; i < 200; ++i) EXPECT_EQ(qvk::NRandGlobal(1), 0);
}

TEST_F(RandMTTest, NRandFollowsTheRunTimeGenerator) {
  for (int n : {1, 3, 10, 32768, 100000}) {
    srand(5);
    const int raw = rand();
    // Seeded again so that NRand sees the same raw number that was just read.
    srand(5);
    const int k = qvk::NRand(n);
    // The result stays below n only for raw numbers under 32768. For n = 100000 the results lie
    // about three apart: raw 1 gives 3 and raw 2 gives 6.
    EXPECT_EQ(k, static_cast<int>(static_cast<double>(raw) * n / 32768.0)) << n;
    for (int i = 0; i < 500; ++i) {
      const int v = qvk::NRand(n);
      ASSERT_GE(v, 0);
      ASSERT_LT(v, n);
    }
  }
}

TEST(InfinityLoop, TheCallThatReachesTheLimitThrowsWithTheLoopsPlace) {
  int32_t count = 0;
  // The counter rises by one per call, so 999,999 calls pass and the millionth throws.
  for (int i = 0; i < 999999; ++i) CheckInfinityLoop(count, 1000000, "Source/Loop.cpp", 17);
  EXPECT_EQ(count, 999999);
  try {
    CheckInfinityLoop(count, 1000000, "Source/Loop.cpp", 17);
    FAIL() << "no exception";
  } catch (const CNInfinityLoopException& e) {
    EXPECT_STREQ(e.m_pszFile, "Source/Loop.cpp");
    EXPECT_EQ(e.m_nLine, 17);
  }
}

}  // namespace
