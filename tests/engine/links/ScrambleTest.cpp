/*
 * Tests the block scrambler against an independent construction of one block, then by round trips,
 * damage and bad arguments. The fixture supplies one CRC table and two helpers, Block and Open,
 * that turn a refusal into an empty vector. Fill length comes from the C library's rand, so block
 * lengths vary from call to call, and tests either fix the seed or check a range. Descrambling
 * needs the same key but not the time, which travels in the block.
 */
#include "AssertRecorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "Net_LeBytes.h"
#include "Net_Scramble.h"
#include "Sys_CCRCTable.h"
#include "Sys_CustomAssert.h"

using namespace qvk;

namespace {

std::vector<uint8_t> Payload(size_t n, uint32_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) {
    seed = seed * 1103515245u + 12345u;
    v[i] = static_cast<uint8_t>(seed >> 16);
  }
  return v;
}

class Scramble : public ::testing::Test {
 protected:
  void SetUp() override {
    NSetAssertOptions(11);
    ASSERT_TRUE(crc.Create(0));
  }
  std::vector<uint8_t> Block(const std::vector<uint8_t>& payload, uint32_t time,
                             uint32_t key = NSCRAMBLE_KEY) {
    // The extra 64 bytes exceed the largest overhead of 26, so only a real refusal gives 0 here.
    std::vector<uint8_t> out(payload.size() + 64);
    int n = NScramble(&crc, out.data(), static_cast<int>(out.size()), payload.data(),
                      static_cast<int>(payload.size()), key, time);
    out.resize(static_cast<size_t>(n));
    return out;
  }
  // The payload, or empty when the block is refused.
  std::vector<uint8_t> Open(const std::vector<uint8_t>& block, uint32_t key = NSCRAMBLE_KEY) {
    // The output is as large as the block, not the payload, because NDescramble insists on a
    // capacity of at least the source size.
    std::vector<uint8_t> out(block.size());
    int n = NDescramble(&crc, out.data(), static_cast<int>(out.size()), block.data(),
                        static_cast<int>(block.size()), key);
    out.resize(static_cast<size_t>(n));
    return out;
  }
  CCRCTable crc;
};

// One block built here step by step from the scrambler's rules: the
// permutation from MT19937 with the engine's table seed, the fill length from
// the Windows rand sequence after srand(1234), the standard CRC-32, the
// substitution offset and the key XOR.
TEST_F(Scramble, BlockForAFixedSeedAndRandStateIsLaidOutAsSpecified) {
  constexpr uint32_t kTableSeed = 0x5A3C9E71u;
  constexpr uint32_t kKey = 0xC0FFEE42u;
  constexpr uint32_t kTime = 0x00ABCDEFu;
  uint8_t forward[256];
  bool taken[256] = {};
  std::mt19937 mt(kTableSeed);
  for (int i = 0; i < 256;) {
    // Only the low byte of each draw counts, and values already taken are drawn again, so the
    // table ends up holding every byte value once.
    const uint8_t v = static_cast<uint8_t>(mt());
    if (!taken[v]) taken[v] = true, forward[i++] = v;
  }
  const uint32_t state = 1234u * 214013u + 2531011u;
  // Maps the 15-bit rand value to 0 through 11. For seed 1234 the value is 4068, and 4068 * 12 /
  // 32768 gives 1.
  const int r = static_cast<int>(((state >> 16) & 0x7FFF) * 12 / 32768);
  const std::vector<uint8_t> payload = {'h', 'e', 'l', 'l', 'o'};
  // Payload and fill together end on a multiple of four: (5 + 1 + 3) rounded down is 8, so three
  // fill bytes follow "hello" and the whole block is 20 bytes.
  const size_t p = (payload.size() + r + 3) & ~size_t{3};
  std::vector<uint8_t> want = payload;
  for (size_t i = payload.size(); i < p; ++i) want.push_back(forward[i % 256]);
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) want.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  put32(static_cast<uint32_t>(payload.size()));
  uint32_t c = 0xFFFFFFFFu;
  for (uint8_t b : want) {
    c ^= b;
    for (int bit = 0; bit < 8; ++bit) c = c & 1 ? (c >> 1) ^ 0xEDB88320u : c >> 1;
  }
  put32(~c);
  // Only the low byte of the sum matters: 0xAB + 0x7F + 0x00 + 0xEF is 0x219, so the offset is
  // 0x19.
  const uint8_t k = static_cast<uint8_t>((kTime >> 16) + (kKey >> 17) + (kKey << 7) + kTime);
  for (uint8_t& b : want) b = forward[static_cast<uint8_t>(b + k)];
  // The time is added after the substitution because the offset depends on it: a reader must undo
  // the XOR and read the time before it can reverse the table step.
  put32(kTime);
  for (size_t i = 0; i < want.size(); ++i) want[i] ^= static_cast<uint8_t>(kKey >> (8 * (i % 4)));

  // Must come right before Block; another rand call in between would change the fill length.
  srand(1234);
  EXPECT_EQ(Block(payload, kTime, kKey), want);
}

TEST_F(Scramble, TablesArePermutationAndItsInverse) {
  const uint8_t* fwd = NScrambleForwardTable();
  const uint8_t* inv = NScrambleInverseTable();
  std::vector<int> seen(256);
  for (int i = 0; i < 256; ++i) {
    ++seen[fwd[i]];
    EXPECT_EQ(inv[fwd[i]], i);
  }
  for (int v = 0; v < 256; ++v) EXPECT_EQ(seen[v], 1) << v;
  // The tables are a pure function of the fixed seed: rebuilding changes nothing.
  std::vector<uint8_t> before(fwd, fwd + 256);
  NScrambleTableInit();
  EXPECT_EQ(std::vector<uint8_t>(fwd, fwd + 256), before);
}

TEST_F(Scramble, RoundTripsEverySizeWithBoundedFill) {
  std::vector<size_t> sizes;
  for (size_t n = 1; n <= 300; ++n) sizes.push_back(n);
  for (size_t n : {1023u, 1024u, 4095u, 4096u, 30000u, 65523u}) sizes.push_back(n);
  for (size_t n : sizes) {
    auto payload = Payload(n, static_cast<uint32_t>(n));
    // The multiplier spreads the times, so the sizes are tried with many substitution offsets.
    uint32_t time = static_cast<uint32_t>(n * 2654435761u);
    auto block = Block(payload, time);
    ASSERT_FALSE(block.empty()) << n;
    EXPECT_EQ(block.size() % 4, 0u) << n;
    // The fixed overhead is 12 bytes: size, CRC and time. Up to 11 fill bytes and 3 for rounding
    // make the other 14; a payload of 2 with fill 11 reaches it with 28.
    EXPECT_GE(block.size(), n + 12) << n;
    EXPECT_LE(block.size(), n + 12 + 14) << n;
    EXPECT_EQ(Open(block), payload) << n;
  }
}

TEST_F(Scramble, OneBytePayloadGivesOnlyTheThreeBlockLengths) {
  std::vector<int> lengths(64);
  // For one byte, fill values 0 to 3, 4 to 7 and 8 to 11 round to 4, 8 and 12 bytes, which gives
  // blocks of 16, 20 and 24.
  for (int i = 0; i < 400; ++i) ++lengths[Block({0x42}, static_cast<uint32_t>(i)).size()];
  for (size_t len = 0; len < lengths.size(); ++len) {
    if (len == 16 || len == 20 || len == 24) continue;
    EXPECT_EQ(lengths[len], 0) << len;
  }
  EXPECT_GT(lengths[16], 0);
  EXPECT_GT(lengths[24], 0);
}

TEST_F(Scramble, EverySingleBitFlipIsRefusedOrHarmless) {
  for (size_t n : {1u, 7u, 64u, 333u}) {
    auto payload = Payload(n, 99);
    auto block = Block(payload, 0x12345678u + static_cast<uint32_t>(n));
    for (size_t bit = 0; bit < block.size() * 8; ++bit) {
      auto bad = block;
      bad[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
      auto got = Open(bad);
      // All but the last four bytes are under the CRC. In the time, the offset uses only bits 0 to
      // 7 and 16 to 23, so flips in the other two bytes leave the payload whole.
      if (bit / 8 < block.size() - 4) {
        EXPECT_TRUE(got.empty()) << "size " << n << " bit " << bit;
      } else {  // the time is not checked; a flip there may only leave the payload whole
        EXPECT_TRUE(got.empty() || got == payload) << "size " << n << " bit " << bit;
      }
    }
  }
}

TEST_F(Scramble, TimeChangesTheWholeBlockAndKeyMustMatch) {
  auto payload = Payload(40, 5);
  auto a = Block(payload, 0x00000001u);
  auto b = Block(payload, 0x00000002u);
  // Only the 40 payload bytes are compared, since the random fill could make the blocks differ by
  // itself. Times 1 and 2 shift the offset by one.
  EXPECT_NE(std::vector<uint8_t>(a.begin(), a.begin() + 40), std::vector<uint8_t>(b.begin(), b.begin() + 40));
  EXPECT_EQ(Open(a), payload);
  EXPECT_EQ(Open(b), payload);
  EXPECT_TRUE(Open(a, NSCRAMBLE_KEY ^ 1u).empty());
  EXPECT_TRUE(Open(a, 0).empty());
  auto own = Block(payload, 7, 0xDEADBEEFu);
  EXPECT_EQ(Open(own, 0xDEADBEEFu), payload);
}

TEST_F(Scramble, BadBlocksAreRefusedBeforeAnyWork) {
  testsupport::ExpectAssert("Net_Scramble.cpp: nSrcSize >= 12", 4);
  testsupport::ExpectAssert("Net_Scramble.cpp: (nSrcSize & 3) == 0");
  testsupport::ExpectAssert("Net_Scramble.cpp: nBufMax >= nSrcSize");
  auto block = Block(Payload(30, 1), 1000);
  struct Case {
    int size;
    // The sizes 0 and -4 are multiples of four, so only the minimum of 12 can stop them. The last
    // case has a valid size and fails on capacity alone.
    int capacity;
  } cases[] = {{8, 64},
               {11, 64},
               {0, 64},
               {-4, 64},
               {static_cast<int>(block.size()) - 1, 64},
               {static_cast<int>(block.size()), static_cast<int>(block.size()) - 4}};
  for (const Case& c : cases) {
    std::vector<uint8_t> dst(64, 0xEE);
    EXPECT_EQ(NDescramble(&crc, dst.data(), c.capacity, block.data(), c.size, NSCRAMBLE_KEY), 0) << c.size;
    EXPECT_EQ(dst, std::vector<uint8_t>(64, 0xEE)) << c.size;
  }
}

TEST_F(Scramble, TwelveByteBlocksNeverYieldPayload) {
  // Twelve bytes pass the size checks but hold only size, CRC and time, with no room for a
  // payload.
  for (uint32_t seed = 0; seed < 2000; ++seed) EXPECT_TRUE(Open(Payload(12, seed)).empty()) << seed;
}

TEST_F(Scramble, RefusesEmptyPayloadAndTooSmallDestination) {
  testsupport::ExpectAssert("Net_Scramble.cpp: nSrcSize > 0");
  std::vector<uint8_t> dst(64);
  uint8_t one = 1;
  EXPECT_EQ(NScramble(&crc, dst.data(), 64, &one, 0, NSCRAMBLE_KEY, 0), 0);
  auto payload = Payload(40, 3);
  // 40 bytes need at least 52; 53 fits some fills but never the longest.
  EXPECT_EQ(NScramble(&crc, dst.data(), 51, payload.data(), 40, NSCRAMBLE_KEY, 0), 0);
  int fits = 0, refused = 0;
  // Capacity 56 takes fill values 0 to 4 and refuses 5 to 11, which need 60 or 64, so 200 tries
  // should show both results.
  for (int i = 0; i < 200; ++i)
    (NScramble(&crc, dst.data(), 56, payload.data(), 40, NSCRAMBLE_KEY, 0) ? fits : refused)++;
  EXPECT_GT(fits, 0);
  EXPECT_GT(refused, 0);
  // Set only now because the number of refusals depends on rand; the extra 1 is the attempt with
  // 51 bytes.
  testsupport::ExpectAssert("Net_Scramble.cpp: 0", 1 + refused);  // one report a refusal
}

}  // namespace
