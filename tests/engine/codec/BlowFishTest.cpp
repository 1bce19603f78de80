/*
 * Checks the Blowfish codec against published vectors, against itself in different call forms, and
 * on calls it must refuse. The single-block functions work on two 32-bit halves and are tied to
 * the published values first; the buffer functions are then compared with them block by block.
 * Each test builds its own cipher object and must set a key before using it. Buffers hold each
 * half little-endian while the vectors are written big-endian, so two small helpers convert
 * between the forms.
 */
#include <gtest/gtest.h>
#include "AssertRecorder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "Sys_CNBlowFish.h"
#include "Sys_CustomAssert.h"

namespace {

using Block = std::array<uint8_t, 8>;

// Puts the highest byte first: 0x0123456789ABCDEF becomes 01 23 45 67 89 AB CD EF.
Block FromHex(uint64_t v) {
  Block b;
  for (int i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>(v >> (56 - 8 * i));
  return b;
}

// Published vectors give each half big-endian; blocks in memory hold them
// little-endian.
Block InMemory(uint64_t published) {
  // Reverses the bytes within each half but keeps the halves in place: 4E F9 97 45 becomes 45 97
  // F9 4E, which a little-endian 32-bit load reads as 0x4EF99745.
  Block b = FromHex(published);
  std::swap(b[0], b[3]);
  std::swap(b[1], b[2]);
  std::swap(b[4], b[7]);
  std::swap(b[5], b[6]);
  return b;
}

class BlowFishTest : public ::testing::Test {
 protected:
  void SetUp() override { qvk::NSetAssertOptions(11); }
};

TEST_F(BlowFishTest, PublishedVectors) {
  const struct {
    uint64_t key, plain, cipher;
  } cases[] = {
      {0x0000000000000000, 0x0000000000000000, 0x4EF997456198DD78},
      {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF, 0x51866FD5B85ECB8A},
      {0x3000000000000000, 0x1000000000000001, 0x7D856F9A613063F2},
      {0x1111111111111111, 0x1111111111111111, 0x2466DD878B963C9D},
      {0x0123456789ABCDEF, 0x1111111111111111, 0x61F9C3802281B096},
      {0x1111111111111111, 0x0123456789ABCDEF, 0x7D0CC630AFDA1EC7},
      {0xFEDCBA9876543210, 0x0123456789ABCDEF, 0x0ACEAB0FC6A0A28D},
      {0x7CA110454A1A6E57, 0x01A1D6D039776742, 0x59C68245EB05282B},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.key);
    qvk::CNBlowFish bf;
    // The key keeps its published byte order; only data blocks are swapped by InMemory.
    const Block key = FromHex(c.key);
    ASSERT_TRUE(bf.SetKey(key.data(), 8));

    uint32_t left = static_cast<uint32_t>(c.plain >> 32);
    uint32_t right = static_cast<uint32_t>(c.plain);
    bf.EncipherBlock(left, right);
    EXPECT_EQ((static_cast<uint64_t>(left) << 32) | right, c.cipher);
    // Works on the halves just enciphered, so it must bring back the plain text the case started
    // from.
    bf.DecipherBlock(left, right);
    EXPECT_EQ((static_cast<uint64_t>(left) << 32) | right, c.plain);

    Block out{};
    const Block in = InMemory(c.cipher);
    EXPECT_TRUE(bf.Decrypt(out.data(), 8, in.data(), 8));
    EXPECT_EQ(out, InMemory(c.plain));
    // Source and destination are the same buffer here, which also checks enciphering in place.
    EXPECT_TRUE(bf.Encrypt(out.data(), 8, out.data(), 8));
    EXPECT_EQ(out, in);
  }
}

TEST_F(BlowFishTest, StringKeyIsItsBytesAndRekeyingStartsAfresh) {
  qvk::CNBlowFish byString;
  qvk::CNBlowFish byBytes;
  ASSERT_TRUE(byString.SetKeyString("brim tav"));
  // This first key must leave no trace. If SetKey mixed the next key into the existing tables
  // instead of starting over, the two ciphers would disagree below.
  ASSERT_TRUE(byBytes.SetKey("xxx", 3));
  ASSERT_TRUE(byBytes.SetKey("brim tav", 8));
  uint32_t l1 = 0x01234567, r1 = 0x89ABCDEF, l2 = l1, r2 = r1;
  byString.EncipherBlock(l1, r1);
  byBytes.EncipherBlock(l2, r2);
  EXPECT_EQ(l1, l2);
  EXPECT_EQ(r1, r2);
}

TEST_F(BlowFishTest, InPlaceBlocksAreIndependent) {
  qvk::CNBlowFish bf;
  ASSERT_TRUE(bf.SetKeyString("key"));
  uint8_t plain[16];
  // The multiples of 17 run 0x00, 0x11 up to 0xFF, all different, so the two blocks cannot be
  // mistaken for each other.
  for (int i = 0; i < 16; ++i) plain[i] = static_cast<uint8_t>(i * 17);
  uint8_t data[16];
  ASSERT_TRUE(bf.Encrypt(data, sizeof(data), plain, sizeof(plain)));
  // Swapping the enciphered blocks swaps the plain ones.
  std::swap_ranges(data, data + 8, data + 8);
  // Each block is deciphered without regard to its neighbour. With chaining between blocks, the
  // swapped order would not give back the swapped plain text.
  EXPECT_TRUE(bf.Decrypt(data, sizeof(data), data, sizeof(data)));
  EXPECT_EQ(0, std::memcmp(data, plain + 8, 8));
  EXPECT_EQ(0, std::memcmp(data + 8, plain, 8));
}

// Buffers are taken several blocks at a time: every block of every count
// around that group, from unaligned addresses, must equal the one-block
// rounds in both directions.
TEST_F(BlowFishTest, BuffersMatchBlockByBlock) {
  qvk::CNBlowFish bf;
  ASSERT_TRUE(bf.SetKeyString("lanes of blocks"));
  std::mt19937 rng(7);
  // The 3 spare bytes let the source start at offsets 0 to 3 and still hold 40 whole blocks: 3 + 8
  // * 40 = 323.
  std::vector<uint8_t> in(8 * 40 + 3);
  for (uint8_t& b : in) b = static_cast<uint8_t>(rng());
  std::vector<uint8_t> out(in.size());
  for (size_t offset = 0; offset < 4; ++offset) {
    for (uint32_t blocks = 0; blocks <= 40 && offset + 8 * blocks <= in.size(); ++blocks) {
      const uint8_t* src = in.data() + offset;
      // The destination offset runs against the source offset, 0 with 3, 1 with 2 and so on, so
      // the two never share the same alignment within 4 bytes.
      uint8_t* dst = out.data() + 3 - offset;
      const uint32_t size = 8 * blocks;
      // Zero blocks go through here too: the call must succeed although there is nothing to
      // compare.
      for (bool encipher : {false, true}) {
        ASSERT_TRUE(encipher ? bf.Encrypt(dst, size, src, size) : bf.Decrypt(dst, size, src, size));
        for (uint32_t b = 0; b < blocks; ++b) {
          uint32_t left, right;
          // The addresses may be unaligned, so the halves are copied out instead of being read
          // through a uint32_t pointer.
          std::memcpy(&left, src + 8 * b, 4);
          std::memcpy(&right, src + 8 * b + 4, 4);
          encipher ? bf.EncipherBlock(left, right) : bf.DecipherBlock(left, right);
          uint32_t gotLeft, gotRight;
          std::memcpy(&gotLeft, dst + 8 * b, 4);
          std::memcpy(&gotRight, dst + 8 * b + 4, 4);
          ASSERT_EQ(gotLeft, left) << blocks << " blocks, block " << b << (encipher ? " enciphered" : "");
          ASSERT_EQ(gotRight, right) << blocks << " blocks, block " << b << (encipher ? " enciphered" : "");
        }
      }
    }
  }
}

TEST_F(BlowFishTest, RefusedCalls) {
  // The expected asserts are named before the calls that raise them. The bare 0 is counted twice,
  // for the 12-byte source and the short destination, and the null-pointer check twice, once for
  // each buffer.
  testsupport::ExpectAssert("Sys_CNBlowFish.cpp: pszKey != 0");
  testsupport::ExpectAssert("Sys_CNBlowFish.cpp: iLen > 0");
  testsupport::ExpectAssert("Sys_CNBlowFish.cpp: key != 0");
  testsupport::ExpectAssert("Sys_CNBlowFish.cpp: nKeybytes > 0");
  testsupport::ExpectAssert("Sys_CNBlowFish.cpp: 0", 2);
  testsupport::ExpectAssert("Sys_CNBlowFish.cpp: pDst != 0 && pSrc != 0", 2);
  qvk::CNBlowFish bf;
  EXPECT_FALSE(bf.SetKeyString(nullptr));
  EXPECT_FALSE(bf.SetKeyString(""));
  EXPECT_FALSE(bf.SetKey(nullptr, 8));
  EXPECT_FALSE(bf.SetKey("k", 0));

  uint8_t src[16] = {1, 2, 3};
  uint8_t dst[16];
  // The fill pattern shows whether a refused call wrote anything before it returned.
  std::memset(dst, 0xAA, sizeof(dst));
  EXPECT_FALSE(bf.Decrypt(dst, sizeof(dst), src, 12));  // not whole blocks
  EXPECT_FALSE(bf.Decrypt(dst, 8, src, 16));            // destination too small
  EXPECT_FALSE(bf.Decrypt(nullptr, 16, src, 16));
  EXPECT_FALSE(bf.Decrypt(dst, 16, nullptr, 16));
  for (uint8_t b : dst) EXPECT_EQ(b, 0xAA);
  // A data length of zero succeeds and writes nothing, unlike a key length of zero, which is
  // refused.
  EXPECT_TRUE(bf.Decrypt(dst, sizeof(dst), src, 0));
  for (uint8_t b : dst) EXPECT_EQ(b, 0xAA);
}

}  // namespace
