#include <gtest/gtest.h>
#include "AssertRecorder.h"

#include <algorithm>
#include <random>
#include <vector>

#include "Sys_CBuf.h"

using qvk::CNBuf;

namespace {

constexpr int kHead = 20;

BYTE* At(CNBuf& buf, int ofs) {
  return buf.GetBuffer() + ofs + kHead;
}

TEST(Buf, FirstFitSplitsAndReusesTheFirstHoleThatFits) {
  CNBuf buf;
  ASSERT_TRUE(buf.SetBuffer(1000));
  void* a = buf.Alloc(100, 0);  // 120 bytes
  void* b = buf.Alloc(10, 1);   // 32 bytes
  void* c = buf.Alloc(100, 2);
  EXPECT_EQ(a, At(buf, 0));
  EXPECT_EQ(b, At(buf, 120));
  EXPECT_EQ(c, At(buf, 152));
  EXPECT_EQ(buf.GetAllocCnt(), 3);
  ASSERT_TRUE(buf.Free(a));
  // The hole of 120 bytes at the front is the first that fits.
  EXPECT_EQ(buf.Alloc(50, 0), At(buf, 0));
  // 72 bytes taken from it leave 48: split again.
  EXPECT_EQ(buf.Alloc(8, 0), At(buf, 72));
  // Nothing of 100 bytes fits in the front any more: behind c.
  EXPECT_EQ(buf.Alloc(100, 0), At(buf, 272));
}

TEST(Buf, ARemainderOf28BytesOrLessIsNotSplitOff) {
  struct Case {
    int second;      // bytes asked from the 100-byte hole
    int nextOffset;  // where the next allocation of 4 bytes lands
  } cases[] = {{52, 124}, {48, 68}};
  for (const Case& c : cases) {
    CNBuf buf;
    ASSERT_TRUE(buf.SetBuffer(400));
    void* hole = buf.Alloc(80, 0);  // 100-byte block at 0
    buf.Alloc(4, 0);                // 24-byte block at 100 keeps the hole apart
    ASSERT_TRUE(buf.Free(hole));
    // 20 + 52 = 72 leaves 28: the whole hole is taken. 20 + 48 = 68 leaves 32: split.
    EXPECT_EQ(buf.Alloc(c.second, 0), At(buf, 0));
    EXPECT_EQ(buf.Alloc(4, 0), At(buf, c.nextOffset));
  }
}

TEST(Buf, ExhaustionThenFreeingEverythingInAnyOrderLeavesOneBlock) {
  testsupport::ExpectAssert("Sys_CBuf.cpp: !\"Error!! Not get memory!!!  t_NAllocHead()!!!\n\"", 20);
  std::mt19937 rng(7);
  for (int round = 0; round < 20; ++round) {
    CNBuf buf;
    ASSERT_TRUE(buf.SetBuffer(4096));
    std::vector<void*> live;
    while (void* p = buf.Alloc(1 + static_cast<int>(rng() % 200), 0)) live.push_back(p);
    EXPECT_EQ(buf.GetAllocCnt(), static_cast<int>(live.size()));
    std::shuffle(live.begin(), live.end(), rng);
    // Fragment: free every other block, allocate small ones into the holes.
    for (size_t i = 0; i < live.size(); i += 2) EXPECT_TRUE(buf.Free(live[i]));
    for (size_t i = 0; i < live.size(); i += 2) live[i] = buf.Alloc(1, 0);
    for (void* p : live) {
      if (p) {
        EXPECT_TRUE(buf.Free(p));
      }
    }
    EXPECT_EQ(buf.GetAllocCnt(), 0);
    EXPECT_EQ(buf.Alloc(4096 - kHead, 0), At(buf, 0));
  }
}

TEST(Buf, BadFreesAreRefusedAndDoubleFreesChangeNothing) {
  testsupport::ExpectAssert("Sys_CBuf.cpp: !\"Error!! Not get memory!!!  t_NAllocHead()!!!\n\"", 2);
  testsupport::ExpectAssert("Sys_CBuf.cpp: nBytes > 0");
  CNBuf buf;
  ASSERT_TRUE(buf.SetBuffer(256));
  BYTE* a = static_cast<BYTE*>(buf.Alloc(16, 0));
  BYTE* b = static_cast<BYTE*>(buf.Alloc(16, 0));
  int outside = 0;
  EXPECT_FALSE(buf.Free(&outside));
  EXPECT_FALSE(buf.Free(a + 4));  // inside a block, not its start
  EXPECT_TRUE(buf.Free(a));
  EXPECT_TRUE(buf.Free(a));
  EXPECT_EQ(buf.GetAllocCnt(), 1);
  EXPECT_EQ(buf.Alloc(16, 0), a);
  EXPECT_TRUE(buf.Free(b));
  EXPECT_EQ(buf.Alloc(300, 0), nullptr);
  EXPECT_EQ(buf.Alloc(0, 0), nullptr);
}

}  // namespace
