/*
 * Checks the traffic counters on a test clock: counts gather in the running frame, FrameStep
 * closes that frame into the period's sum and maximum, and a period longer than 3000 ms is turned
 * into rates per second.
 */
#include <gtest/gtest.h>
#include <layer/clock.h>

#include "t_NetTrafficStat.h"

namespace {

class NetTrafficStatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    layer::UseTestClock(true);
    layer::SetTestClock(100000);
    // The period must start at the test clock's time, or the first FrameStep could find it already
    // over.
    stat.m_dwLastPeriodEnd = 100000;
  }
  void TearDown() override { layer::UseTestClock(false); }

  t_NetTrafficStat stat;
};

TEST_F(NetTrafficStatTest, AFrameMovesIntoTheLastFrameAndTheLargestOfThePeriod) {
  stat.CountSent(100);
  stat.CountSent(40);
  stat.CountRecv(300, 120);
  stat.FrameStep();
  EXPECT_EQ(2u, stat.m_Sent.m_Messages.m_dwLastFrame);
  EXPECT_EQ(140u, stat.m_Sent.m_Bytes.m_dwLastFrame);
  EXPECT_EQ(0u, stat.m_Sent.m_Bytes.m_dwFrame);
  EXPECT_EQ(120u, stat.m_Recv.m_WireBytes.m_dwLastFrame);
  stat.CountSent(500);
  stat.FrameStep();
  // The frames held 140 and 500 bytes, so the maximum is 500 and the sum 640.
  EXPECT_EQ(500u, stat.m_Sent.m_Bytes.m_dwPeriodMax) << "the larger frame";
  EXPECT_EQ(640u, stat.m_Sent.m_Bytes.m_dwPeriodSum);
  EXPECT_EQ(640u, stat.m_Sent.m_Bytes.m_qwTotal);
  stat.CountRecv(10, 0);
  EXPECT_EQ(120u, stat.m_Recv.m_WireBytes.m_qwTotal) << "no wire size, no wire bytes";
}

TEST_F(NetTrafficStatTest, APeriodOfMoreThan3000MsGivesTheRatePerSecond) {
  for (int frame = 0; frame < 30; ++frame) {
    stat.CountRecv(10, 0);
    stat.FrameStep();
  }
  layer::AdvanceTestClock(3000);
  stat.FrameStep();
  EXPECT_EQ(0u, stat.m_Recv.m_Messages.m_dwRate) << "exactly 3,000 ms is not yet more than the period";
  layer::AdvanceTestClock(1);
  stat.FrameStep();
  // 30 messages over 3001 ms are 9.997 a second, so cutting off the exact quotient would give 9
  // and fail here.
  EXPECT_EQ(10u, stat.m_Recv.m_Messages.m_dwRate) << "30 messages over 3 seconds";
  EXPECT_EQ(100u, stat.m_Recv.m_Bytes.m_dwRate);
  EXPECT_EQ(10u, stat.m_Recv.m_Bytes.m_dwLastPeriodMax);
  EXPECT_EQ(0u, stat.m_Recv.m_Bytes.m_dwPeriodSum) << "a new period begins";
  EXPECT_EQ(0u, stat.m_Recv.m_Bytes.m_dwPeriodMax);
  EXPECT_EQ(103001u, stat.m_dwLastPeriodEnd);
}

}  // namespace
