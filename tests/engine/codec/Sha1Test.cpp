/*
 * Checks the SHA-1 functions against known digests, against themselves with the input cut in two,
 * and for the codes they return on misuse. OneShot hashes a whole message in one call and Hex
 * turns the digest into text, so expectations compare as strings. The fixture picks the code path
 * before a test and turns the instructions back on afterwards, because that switch is not part of
 * a context object. Streaming runs in the order Reset, Input, Result.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Sys_NSha1.h"

namespace {

std::string Hex(const uint8_t* digest) {
  std::string s;
  // Two hex digits and the terminating zero; a byte prints as at most "ff", so nothing is cut off.
  char two[3];
  for (uint32_t i = 0; i < qvk::NSHA1_DIGEST_SIZE; ++i) {
    std::snprintf(two, sizeof(two), "%02x", digest[i]);
    s += two;
  }
  return s;
}

std::string OneShot(const std::string& message) {
  uint8_t digest[qvk::NSHA1_DIGEST_SIZE];
  // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function returning
  // void.
  EXPECT_EQ(qvk::NCalcSha1(digest, message.data(), static_cast<uint32_t>(message.size())),
            qvk::NSHA1_SUCCESS);
  return Hex(digest);
}

// Every case runs on the portable steps and, where the processor has them,
// on its SHA instructions.
class Sha1Test : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { qvk::NSha1UseInstructions(GetParam()); }
  void TearDown() override { qvk::NSha1UseInstructions(true); }
};
INSTANTIATE_TEST_SUITE_P(Paths, Sha1Test, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Instructions" : "Portable"; });

// The FIPS 180 examples and a few more.
TEST_P(Sha1Test, KnownAnswers) {
  const struct {
    std::string message;
    const char* digest;
  } cases[] = {
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
      {"The quick brown fox jumps over the lazy dog", "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12"},
  };
  for (const auto& c : cases) {
    // The cut at 60 characters keeps the million-letter message out of the failure output.
    SCOPED_TRACE(c.message.substr(0, 60));
    EXPECT_EQ(OneShot(c.message), c.digest);
  }
}

TEST_P(Sha1Test, IncrementalInputMatchesOneShotAtEverySplit) {
  std::string message;
  // The letters repeat every 57 bytes, which shares no factor with the 64-byte block, so
  // neighbouring blocks differ.
  for (int i = 0; i < 200; ++i) message += static_cast<char>('A' + i % 57);
  // Lengths around the padding limits: the marker byte and 8-byte length need 9 bytes, so 55 still
  // fits one block (55 + 9 = 64) while 56 spills into a second. 119 and 120 do the same one block
  // later.
  for (size_t length : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 200u}) {
    const std::string part = message.substr(0, length);
    const std::string expected = OneShot(part);
    // Split 0 makes the first input empty; for lengths divisible by 7, such as 56, the last split
    // makes the second one empty.
    for (size_t split = 0; split <= length; split += 7) {
      qvk::t_NSha1Context context;
      ASSERT_EQ(qvk::NSha1Reset(&context), qvk::NSHA1_SUCCESS);
      EXPECT_EQ(qvk::NSha1Input(&context, part.data(), static_cast<uint32_t>(split)), qvk::NSHA1_SUCCESS);
      EXPECT_EQ(qvk::NSha1Input(&context, part.data() + split, static_cast<uint32_t>(length - split)),
                qvk::NSHA1_SUCCESS);
      uint8_t digest[qvk::NSHA1_DIGEST_SIZE];
      ASSERT_EQ(qvk::NSha1Result(&context, digest), qvk::NSHA1_SUCCESS);
      EXPECT_EQ(Hex(digest), expected) << length << " split at " << split;
    }
  }
}

TEST_P(Sha1Test, ResultCodes) {
  uint8_t digest[qvk::NSHA1_DIGEST_SIZE];
  qvk::t_NSha1Context context;
  EXPECT_EQ(qvk::NSha1Reset(nullptr), qvk::NSHA1_NULL);
  EXPECT_EQ(qvk::NSha1Input(nullptr, "a", 1), qvk::NSHA1_NULL);
  EXPECT_EQ(qvk::NSha1Result(nullptr, digest), qvk::NSHA1_NULL);

  qvk::NSha1Reset(&context);
  // The refused null input must leave the context usable, since the next call has to succeed.
  EXPECT_EQ(qvk::NSha1Input(&context, nullptr, 3), qvk::NSHA1_NULL);
  EXPECT_EQ(qvk::NSha1Input(&context, "abc", 3), qvk::NSHA1_SUCCESS);
  EXPECT_EQ(qvk::NSha1Result(&context, digest), qvk::NSHA1_SUCCESS);
  // Once the result has been taken, further input is refused until a reset.
  EXPECT_EQ(qvk::NSha1Input(&context, "d", 1), qvk::NSHA1_STATE_ERROR);
  // The result stays that of "abc", however often it is asked for.
  EXPECT_EQ(qvk::NSha1Result(&context, digest), qvk::NSHA1_SUCCESS);
  EXPECT_EQ(Hex(digest), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

}  // namespace
