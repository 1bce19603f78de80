/*
 * Checks a temporary memory store that keeps the bytes of the latest write and hands them back
 * from the start on each read. Most checks go through CNTmpMem, while the growth test uses
 * CNTmpMemSysMemHandle directly to see its block size. Calls report the bytes moved through their
 * last argument, apart from the true or false they return. Tests that misuse the store announce
 * the expected assertions before making the calls.
 */
#include <gtest/gtest.h>
#include "AssertRecorder.h"

#include <cstring>
#include <vector>

#include "Sys_CNTmpMem.h"
#include "Sys_CustomAssert.h"

namespace {

std::vector<uint8_t> Pattern(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  // Values wrap at 256; the odd step of 3 keeps them distinct for 256 bytes, so shifted data would
  // not compare equal.
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i * 3);
  return v;
}

class TmpMemTest : public ::testing::Test {
 protected:
  void SetUp() override { qvk::NSetAssertOptions(11); }
};

TEST_F(TmpMemTest, ReadServesWhatIsStored) {
  qvk::CNTmpMem mem(100);
  const auto data = Pattern(100, 1);
  uint32_t done = 0;
  ASSERT_TRUE(mem.Write(data.data(), 100, done));
  EXPECT_EQ(done, 100u);
  EXPECT_EQ(mem.GetUseSize(), 100u);

  // The filler shows how far a read wrote: after 100 stored bytes, out[100] must still be 0xEE.
  std::vector<uint8_t> out(200, 0xEE);
  EXPECT_TRUE(mem.Read(out.data(), 40, done));
  EXPECT_EQ(done, 40u);
  EXPECT_EQ(0, std::memcmp(out.data(), data.data(), 40));
  // Asking for more than is stored gives what there is and false.
  EXPECT_FALSE(mem.Read(out.data(), 200, done));
  EXPECT_EQ(done, 100u);
  EXPECT_EQ(0, std::memcmp(out.data(), data.data(), 100));
  EXPECT_EQ(out[100], 0xEE);
}

TEST_F(TmpMemTest, BlockGrowsOnlyToTheLargestWrite) {
  qvk::CNTmpMemSysMemHandle handle(0);
  uint32_t done = 0;
  const auto big = Pattern(100, 2);
  ASSERT_TRUE(handle.Write(big.data(), 100, done));
  EXPECT_EQ(handle.GetBuffSize(), 100u);
  const auto small = Pattern(50, 9);
  // A smaller write replaces the content but keeps the block: 50 bytes in use, 100 allocated.
  ASSERT_TRUE(handle.Write(small.data(), 50, done));
  EXPECT_EQ(handle.GetBuffSize(), 100u);
  EXPECT_EQ(handle.GetUseSize(), 50u);
  std::vector<uint8_t> out(100);
  EXPECT_FALSE(handle.Read(out.data(), 100, done));
  EXPECT_EQ(done, 50u);
  EXPECT_EQ(0, std::memcmp(out.data(), small.data(), 50));
  const auto bigger = Pattern(150, 4);
  ASSERT_TRUE(handle.Write(bigger.data(), 150, done));
  EXPECT_EQ(handle.GetBuffSize(), 150u);
  EXPECT_EQ(handle.GetUseSize(), 150u);
}

TEST_F(TmpMemTest, EmptyAndRefusedCalls) {
  testsupport::ExpectAssert("Sys_CNTmpMem.cpp: m_dwUseSize > 0");
  // Reported twice: once by the null write and once by the null read.
  testsupport::ExpectAssert("Sys_CNTmpMem.cpp: pBuff != 0", 2);
  testsupport::ExpectAssert("Sys_CNTmpMem.cpp: dwWriteSize > 0");
  testsupport::ExpectAssert("Sys_CNTmpMem.cpp: dwReadSize > 0");
  qvk::CNTmpMem mem(0);
  uint8_t buf[8] = {};
  // A nonzero start value proves that the failed read sets the count to 0 itself.
  uint32_t done = 77;
  EXPECT_FALSE(mem.Read(buf, sizeof(buf), done));  // nothing stored yet
  EXPECT_EQ(done, 0u);
  EXPECT_FALSE(mem.Write(nullptr, 8, done));
  EXPECT_TRUE(mem.Write(buf, 0, done));  // nothing to write
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(mem.GetUseSize(), 0u);
  ASSERT_TRUE(mem.Write(buf, sizeof(buf), done));  // size 0 at creation takes any first write
  EXPECT_EQ(mem.GetUseSize(), 8u);
  EXPECT_FALSE(mem.Read(nullptr, 8, done));
  EXPECT_TRUE(mem.Read(buf, 0, done));
  EXPECT_EQ(done, 0u);
}

}  // namespace
