/*
 * Checks the CRC-32 functions against known answers, a plain bitwise version and each other. The
 * name and data hashes start at 0 and do not invert the result, while CalcFinal gives the usual
 * inverted form. The update function has a table path and an instruction path behind a global
 * switch, and both must agree for the same start value, alignment and length.
 */
#include <gtest/gtest.h>
#include "AssertRecorder.h"

#include <random>
#include <string>
#include <vector>

#include "Sys_CCRCTable.h"
#include "Sys_CustomAssert.h"
#include "Sys_ExNameCRC.h"

namespace {

// Bit by bit, starting at 0 and without inversion: the reference for the
// table-driven forms.
uint32_t BitwiseCrc(uint32_t value, const std::vector<uint8_t>& data) {
  // Each byte enters at the low end and is shifted out to the right, which is why the polynomial
  // appears in its bit-reversed form, 0xEDB88320.
  for (uint8_t b : data) {
    value ^= b;
    for (int i = 0; i < 8; ++i) value = (value >> 1) ^ ((value & 1) ? 0xEDB88320u : 0);
  }
  return value;
}

class CrcTest : public ::testing::Test {
 protected:
  void SetUp() override { qvk::NSetAssertOptions(11); }
};

TEST_F(CrcTest, KnownAnswers) {
  testsupport::ExpectAssert("Sys_ExNameCRC.cpp: pszName != 0");
  EXPECT_EQ(CalcCRCHashVal("abc"), 0xCA6598D0u);
  EXPECT_EQ(CalcCRCDataVal("abc", 3), 0xCA6598D0u);
  qvk::CCRCTable table;
  ASSERT_TRUE(table.Create(7));
  EXPECT_EQ(table.CalcFinal("abc", 3), 0x352441C2u);
  // This is the standard CRC-32 check value for these nine digits. The 7 given to Create has no
  // part in it.
  EXPECT_EQ(table.CalcFinal("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(CalcCRCHashVal(""), 0u);
  EXPECT_EQ(CalcCRCHashVal(nullptr), 0u);
  EXPECT_EQ(CalcCRCDataVal("abc", 0), 0u);
}

TEST_F(CrcTest, EveryLengthAndAlignmentMatchesBitwise) {
  std::vector<uint8_t> data(80);
  // Because 37 is odd, the 80 bytes are all different, so reading from a wrong offset changes the
  // result.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 37 + 11);
  qvk::CCRCTable table;
  ASSERT_TRUE(table.Create(0));
  for (size_t start = 0; start < 9; ++start) {
    for (size_t length = 1; start + length <= data.size(); ++length) {
      const std::vector<uint8_t> part(data.begin() + start, data.begin() + start + length);
      const uint32_t expected = BitwiseCrc(0, part);
      ASSERT_EQ(CalcCRCDataVal(part.data(), static_cast<uint32_t>(length)), expected)
          << start << "+" << length;
      // A start value other than 0 shows that the running CRC is really carried in.
      ASSERT_EQ(table.Calc(0x12345678, part.data(), static_cast<int>(length)), BitwiseCrc(0x12345678, part));
    }
  }
}

TEST_F(CrcTest, NameHashStopsAfter100000Characters) {
  testsupport::ExpectAssert("Sys_ExNameCRC.cpp: !\"無限ループの可能性: CalcCRCHashVal\"");
  const std::string name(100005, 'n');
  const uint32_t limited = CalcCRCDataVal(name.data(), 100000);
  EXPECT_EQ(CalcCRCHashVal(name.c_str()), limited);
  EXPECT_EQ(CalcCRCHashVal(name.substr(0, 100000).c_str()), limited);
  // Together with the line above this pins the limit exactly: character 100,000 still counts, and
  // the five after it do not.
  EXPECT_NE(CalcCRCHashVal(name.substr(0, 99999).c_str()), limited);
}

TEST_F(CrcTest, TableObjectLifecycle) {
  testsupport::ExpectAssert("Sys_CCRCTable.cpp: IsTable()");
  // The three are the null data, the zero length and the negative length below. The call before
  // Create raises the IsTable() assert instead.
  testsupport::ExpectAssert("Sys_CCRCTable.cpp: 0", 3);
  qvk::CCRCTable table;
  EXPECT_FALSE(table.IsTable());
  EXPECT_EQ(table.GetValue(), 0xFFFFFFFFu);
  EXPECT_EQ(table.Calc(0, "abc", 3), 0u);  // no table yet
  ASSERT_TRUE(table.Create(42));
  EXPECT_TRUE(table.IsTable());
  EXPECT_EQ(table.GetValue(), 42u);
  EXPECT_EQ(table.Calc(0, nullptr, 3), 0u);
  EXPECT_EQ(table.Calc(0, "abc", 0), 0u);
  EXPECT_EQ(table.Calc(0, "abc", -1), 0u);
  // Calc chains: the CRC of a whole equals the CRC of its parts in turn.
  EXPECT_EQ(table.Calc(table.Calc(0xFFFFFFFFu, "1234", 4), "56789", 5), ~0xCBF43926u);
}

// The carry-less-multiply fold against the table alone: every length around
// the lane and four-lane blocks, from every alignment, with any start value.
TEST_F(CrcTest, InstructionPathMatchesTablePath) {
  std::mt19937 rng(2024);
  // Large enough for the longest run at the last alignment: 15 + 65,537 = 65,552 bytes.
  std::vector<uint8_t> data(70000);
  for (uint8_t& b : data) b = static_cast<uint8_t>(rng());
  std::vector<size_t> lengths;
  for (size_t n = 0; n <= 600; ++n) lengths.push_back(n);
  for (size_t n : {1023u, 1024u, 1025u, 4095u, 4096u, 4097u, 65535u, 65536u, 65537u}) lengths.push_back(n);
  for (size_t start = 0; start < 16; ++start) {
    for (size_t length : lengths) {
      // A new start value for every case, used for both paths so that only the method differs.
      const uint32_t seed = static_cast<uint32_t>(rng());
      qvk::NCrcUseInstructions(false);
      const uint32_t table = qvk::NUpdateCRC(seed, data.data() + start, length);
      qvk::NCrcUseInstructions(true);
      ASSERT_EQ(qvk::NUpdateCRC(seed, data.data() + start, length), table) << start << "+" << length;
    }
  }
  // Both against the bitwise reference on a long run.
  const std::vector<uint8_t> part(data.begin() + 3, data.begin() + 3 + 5000);
  // The loop leaves the switch on true, so this long run goes through the instruction setting.
  EXPECT_EQ(qvk::NUpdateCRC(0xFFFFFFFFu, part.data(), part.size()), BitwiseCrc(0xFFFFFFFFu, part));
  EXPECT_EQ(CalcCRCDataVal(part.data(), static_cast<uint32_t>(part.size())), BitwiseCrc(0, part));
}

}  // namespace
