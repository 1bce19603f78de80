/*
 * Checks the measuring code around the frame loop: the frame rate meter, the 32-bit time stamps
 * with their wrap count, and the ring that keeps performance samples. The fixture switches to the
 * test clock, and tests that read the time set it first. The history tests push fixed values and
 * need no clock.
 */
#include <Gam_CNBaseGame.h>
#include <Gam_CNPerformHistory.h>
#include <Gam_NTimeStamp.h>
#include <Sys_CustomAssert.h>
#include "AssertRecorder.h"

#include <layer/clock.h>

#include <gtest/gtest.h>

namespace {

class FrameMeterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qvk::NSetAssertOptions(11);
    layer::UseTestClock(true);
  }
  void TearDown() override { layer::UseTestClock(false); }
};

// The meter is process-wide: this is its only test.
TEST_F(FrameMeterTest, FpsMeterMeasuresOverMoreThanOneSecond) {
  EXPECT_EQ(qvk::NGetMeasuredFps(), 0.0f);
  layer::SetTestClock(5000);
  qvk::NUpdateFpsMeter();  // one frame over the five seconds since 0
  EXPECT_NEAR(qvk::NGetMeasuredFps(), 0.2f, 1e-4);
  // 58 frames of 17 ms reach 986 ms and leave the old rate standing. The 59th reaches 1003 ms, and
  // only then is the rate replaced, by 59 / 1.003 = 58.8.
  for (uint32_t i = 1; i <= 58; ++i) {
    layer::SetTestClock(5000 + i * 17);
    qvk::NUpdateFpsMeter();
  }
  EXPECT_NEAR(qvk::NGetMeasuredFps(), 0.2f, 1e-4);  // 986 ms: not yet
  layer::SetTestClock(5000 + 59 * 17);
  qvk::NUpdateFpsMeter();
  EXPECT_NEAR(qvk::NGetMeasuredFps(), 59.0f / 1.003f, 0.05f);
}

TEST_F(FrameMeterTest, TimeStampElapsed) {
  struct Case {
    uint32_t earlier, later, elapsed;
  };
  // When later is the smaller value, the result is 0xFFFFFFFF - earlier + later: 0xF + 0x10 = 0x1F
  // for the third case.
  for (Case c : {Case{10, 10, 0}, Case{10, 25, 15}, Case{0xFFFFFFF0, 0x10, 0x1F}, Case{1, 0, 0xFFFFFFFE}}) {
    EXPECT_EQ(qvk::NTimeStampElapsed(c.earlier, c.later), c.elapsed) << c.earlier << " " << c.later;
  }
}

TEST_F(FrameMeterTest, TimeStampsCountTheTimerWraps) {
  qvk::t_NTimeStamp64 before{}, same{}, after{};
  layer::SetTestClock(0xFFFFFFF0);
  qvk::NGetTimeStamp64(&before);
  qvk::NGetTimeStamp64(&same);
  layer::SetTestClock(0x10);
  qvk::NGetTimeStamp64(&after);
  EXPECT_EQ(before.m_dwMs, 0xFFFFFFF0u);
  // Wrap counts are compared with the first reading, so the test does not depend on the count it
  // starts from.
  EXPECT_EQ(same.m_dwWrap, before.m_dwWrap);
  EXPECT_EQ(after.m_dwMs, 0x10u);
  EXPECT_EQ(after.m_dwWrap, before.m_dwWrap + 1);

  uint32_t stamp = 0;
  EXPECT_EQ(qvk::NGetTimeStamp(&stamp), 0x10u);
  EXPECT_EQ(stamp, 0x10u);
}

// The value goes into the first sample and 0 into the second, so a history that kept the second
// would fail the sums below.
qvk::t_NPerformRecord RecordOf(uint64_t value) {
  return {{1, value}, {2, 0}};
}

TEST(PerformHistory, RingKeepsTheNewestSamplesAndTheirSum) {
  testsupport::ExpectAssert("Gam_CNPerformHistory.cpp: i >= 0 && i < m_nNum", 3);
  qvk::CNPerformHistory history(3);
  EXPECT_EQ(history.GetSample(0), nullptr);
  // The fourth push overwrites 10, which must also leave the running sum: 20 + 30 + 40 = 90.
  for (uint64_t v : {10u, 20u, 30u, 40u}) history.Push(RecordOf(v));
  EXPECT_EQ(history.GetNum(), 3);
  EXPECT_EQ(history.GetSample(0)->m_u64Value, 40u);
  EXPECT_EQ(history.GetSample(2)->m_u64Value, 20u);
  EXPECT_EQ(history.GetSample(3), nullptr);
  EXPECT_EQ(history.GetSample(-1), nullptr);
  EXPECT_EQ(history.GetSum(), 90u);
  EXPECT_EQ(history.GetAverage(), 30u);
}

TEST(PerformHistory, AverageCoversTheNewestSixty) {
  qvk::CNPerformHistory history(100);
  for (int i = 0; i < 40; ++i) history.Push(RecordOf(1000));
  for (int i = 0; i < 60; ++i) history.Push(RecordOf(10));
  // Over all 100 samples the average would be 40600 / 100 = 406; only the sum covers the whole
  // ring.
  EXPECT_EQ(history.GetAverage(), 10u);
  EXPECT_EQ(history.GetSum(), 40u * 1000 + 60 * 10);
}

TEST(PerformHistory, WithoutStorageHoldsNothing) {
  testsupport::ExpectAssert("Gam_CNPerformHistory.cpp: i >= 0 && i < m_nNum");
  qvk::CNPerformHistory history(0);
  history.Push(RecordOf(5));
  EXPECT_EQ(history.GetNum(), 0);
  EXPECT_EQ(history.GetSample(0), nullptr);
}

}  // namespace
