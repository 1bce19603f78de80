/*
 * Drives the frame loop of CNBaseGame on a test clock and checks which steps it runs. ProbeGame
 * records the arguments of each FrameProcess call; Frame moves the clock, runs one ExecFrame and
 * returns what was recorded. Time is counted in units of 1/100 ms, and steps of 1666 units run
 * until the target catches up with the clock. The first two frames after ResetFrameClock have
 * elapsed 0, so a test must get them out of the way before it measures a real frame.
 */
#include <Gam_CNBaseGame.h>
#include <Sys_CustomAssert.h>
#include "AssertRecorder.h"

#include <layer/clock.h>
#include <win32.h>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

namespace {

using qvk::CNBaseGame;

// One FrameProcess call: index, count, elapsed.
using Step = std::tuple<uint32_t, uint32_t, uint32_t>;
using Steps = std::vector<Step>;

class ProbeGame : public CNBaseGame {
 public:
  void FrameProcess(uint32_t index, uint32_t count, uint32_t elapsed) override {
    steps.emplace_back(index, count, elapsed);
    // Runs after the step is recorded, so a callback can tell which step it is in from
    // steps.size().
    if (onStep) onStep();
  }
  uint32_t GetFps() override { return fps; }
  bool SkipFrameWait() override { return skipWait; }
  // Writes the base class counter directly, so that a test can start just below the 32-bit wrap.
  void SetFrameCounter(uint32_t value) { m_uFrameCounter = value; }

  Steps steps;
  std::function<void()> onStep;
  uint32_t fps = 0;
  bool skipWait = false;
};

constexpr uint32_t kStart = 100000;

class BaseGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qvk::NSetAssertOptions(11);
    // The test clock is set before Init and ResetFrameClock, so both run at the same kStart that
    // m_time holds.
    layer::UseTestClock(true);
    layer::SetTestClock(kStart);
    m_game.Init();
    m_game.ResetFrameClock();
    m_time = kStart;
  }
  // The clock switch outlives the fixture; left on, it would reach the tests that run later.
  void TearDown() override { layer::UseTestClock(false); }

  // Runs one frame that starts ms after the previous frame started.
  Steps Frame(uint32_t ms) {
    m_time += ms;
    layer::SetTestClock(m_time);
    // Drops the sleeps recorded so far, so that a later TakeTestClockSleeps returns those of this
    // frame alone.
    layer::TakeTestClockSleeps();
    m_game.steps.clear();
    m_game.ExecFrame();
    return m_game.steps;
  }

  // The two frames after a clock reset run with elapsed 0 and leave the
  // clock and the target at 0.
  void SettleAfterReset() {
    Frame(16);
    Frame(16);
  }

  ProbeGame m_game;
  uint32_t m_time = kStart;
};

TEST_F(BaseGameTest, TheTwoFramesAfterAResetDoNotAdvance) {
  EXPECT_EQ(Frame(100), (Steps{{0, 1, 0}}));
  EXPECT_EQ(Frame(100), (Steps{{0, 1, 0}}));
  EXPECT_EQ(m_game.GetFrameCounter(), 1u);
  EXPECT_EQ(Frame(10), (Steps{{0, 1, 10}}));
  EXPECT_EQ(m_game.GetFrameCounter(), 2u);
}

TEST_F(BaseGameTest, AFrameWithinTheSamePeriodRunsOneStepThatDoesNotAdvance) {
  SettleAfterReset();
  // 10 ms = 1000 units lie past the target 0, so one step is due and moves the target to 1666.
  EXPECT_EQ(Frame(10), (Steps{{0, 1, 10}}));
  const uint32_t counter = m_game.GetFrameCounter();
  // The clock is now at 1500 units, still short of the target 1666. The frame gets its one call,
  // but with elapsed 0 and no change to the counter.
  EXPECT_EQ(Frame(5), (Steps{{0, 1, 0}}));
  EXPECT_EQ(m_game.GetFrameCounter(), counter);
}

TEST_F(BaseGameTest, DueStepsRunBackToBackWithTheFrameElapsed) {
  struct Case {
    uint32_t fps;
    Steps steps;
  };
  // 50 ms = 5000 units = 3 periods and 2 units: at 60 Hz the third advance
  // lands 2 units short of the clock and snaps to it.
  const Case cases[] = {
      {60, {{0, 3, 50}, {1, 3, 50}, {2, 3, 50}}},
      {0, {{0, 4, 50}, {1, 4, 50}, {2, 4, 50}, {3, 4, 50}}},
      {75, {{0, 4, 50}, {1, 4, 50}, {2, 4, 50}, {3, 4, 50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fps);
    // The snap to the clock shows at 60 only: with 0 or 75 the 2 units beyond three periods (4998)
    // cost a fourth step.
    m_game.fps = c.fps;
    m_game.ResetFrameClock();
    SettleAfterReset();
    const uint32_t counter = m_game.GetFrameCounter();
    EXPECT_EQ(Frame(50), c.steps);
    EXPECT_EQ(m_game.GetFrameCounter(), counter + c.steps.size());
    EXPECT_EQ(m_game.GetDueSteps(), static_cast<int32_t>(c.steps.size()));
  }
}

TEST_F(BaseGameTest, TooManyDueStepsDropTheBacklog) {
  struct Case {
    int32_t limit;
    uint32_t ms;
    uint32_t due;
    bool dropped;
  };
  // Each period begun counts as a due step: 166600 / 1666 is exactly 100, 167000 gives 101, 99900
  // gives 60 and 100000 gives 61. A count equal to the limit still runs in full.
  const Case cases[] = {
      {100, 1666, 100, false},  // exactly 100 periods
      {100, 1670, 101, true},
      {60, 999, 60, false},
      {60, 1000, 61, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ms);
    m_game.SetMaxDueSteps(c.limit);
    m_game.ResetFrameClock();
    SettleAfterReset();
    const uint32_t counter = m_game.GetFrameCounter();
    Steps steps = Frame(c.ms);
    EXPECT_EQ(m_game.GetDueSteps(), static_cast<int32_t>(c.due));
    if (c.dropped) {
      // The frame still makes one call, which reports the full due count but elapsed 0, and the
      // counter stays where it was.
      EXPECT_EQ(steps, (Steps{{0, c.due, 0}}));
      EXPECT_EQ(m_game.GetFrameCounter(), counter);
      // The next frame starts from a cleared clock with elapsed 0.
      EXPECT_EQ(Frame(40), (Steps{{0, 1, 0}}));
      EXPECT_EQ(m_game.GetNow(), 0u);
      // 2000 units from the cleared clock are 1.2 periods, so two steps are due.
      EXPECT_EQ(Frame(20), (Steps{{0, 2, 20}, {1, 2, 20}}));
    } else {
      ASSERT_EQ(steps.size(), c.due);
      EXPECT_EQ(steps.back(), (Step{c.due - 1, c.due, c.ms}));
      EXPECT_EQ(m_game.GetFrameCounter(), counter + c.due);
    }
  }
}

TEST_F(BaseGameTest, StepCounterWrapsToOneNeverZero) {
  m_game.fps = 60;
  SettleAfterReset();
  // The three steps take the counter to 0xFFFFFFFF, then past zero to 1, then to 2.
  m_game.SetFrameCounter(0xFFFFFFFE);
  Frame(50);  // three steps
  EXPECT_EQ(m_game.GetFrameCounter(), 2u);
}

TEST_F(BaseGameTest, OneStepModeRunsAtMostOneStepAndDropsTheRest) {
  testsupport::ExpectAssert("Gam_CNBaseGame.cpp: m_nOneExecFrameProcessSetCount > 0");
  SettleAfterReset();
  m_game.SetOneExecFrameProcess();
  EXPECT_EQ(Frame(50), (Steps{{0, 1, 50}}));
  // The target is moved up to the clock, so the steps left out are not owed to a later frame.
  EXPECT_EQ(m_game.GetTarget(), m_game.GetNow());
  EXPECT_EQ(Frame(100), (Steps{{0, 1, 100}}));
  EXPECT_EQ(m_game.ResetOneExecFrameProcess(), 0);
  EXPECT_EQ(Frame(50).size(), 4u);
  EXPECT_EQ(m_game.ResetOneExecFrameProcess(), 0);  // not set: stays 0
}

TEST_F(BaseGameTest, ResyncDropsTheStepsBehindTheFirst) {
  SettleAfterReset();
  m_game.RequestResync();
  m_game.RequestResync();
  // Four steps are due and reported as the count, but only the first runs. Two requests before the
  // frame act as one.
  EXPECT_EQ(Frame(50), (Steps{{0, 4, 50}}));
  EXPECT_EQ(m_game.GetTarget(), m_game.GetNow());
  EXPECT_EQ(Frame(50).size(), 4u);  // the request was used up
}

TEST_F(BaseGameTest, ResyncRequestedDuringAStepEndsThatFrame) {
  SettleAfterReset();
  m_game.onStep = [this] {
    // True inside the second of four steps; that step finishes, and the two behind it are dropped
    // although the count passed was 4.
    if (m_game.steps.size() == 2) m_game.RequestResync();
  };
  EXPECT_EQ(Frame(50), (Steps{{0, 4, 50}, {1, 4, 50}}));
}

TEST_F(BaseGameTest, FrameSleepsOneMillisecondThenFillsSixteen) {
  struct Case {
    bool skipWait;
    uint32_t stepCost;  // ms the step itself takes
    std::vector<uint32_t> sleeps;
  };
  // The second sleep is what remains of 16 ms after the first sleep and the step: 16 - 1 - 5 = 10.
  // With nothing left, or with skipWait, it is left out.
  const Case cases[] = {
      {false, 0, {1, 15}}, {false, 5, {1, 10}}, {false, 15, {1}},  // 16 ms spent after the 1 ms sleep
      {false, 30, {1}},    {true, 0, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.skipWait << " " << c.stepCost);
    m_game.skipWait = c.skipWait;
    m_game.onStep = [&] { layer::AdvanceTestClock(c.stepCost); };
    m_game.ResetFrameClock();  // so that the frame runs exactly one step
    Frame(20);
    EXPECT_EQ(layer::TakeTestClockSleeps(), c.sleeps);
  }
}

TEST_F(BaseGameTest, PausedFrameDoesNothing) {
  SettleAfterReset();
  m_game.SetPause(true);
  EXPECT_EQ(Frame(50), Steps{});
  EXPECT_TRUE(layer::TakeTestClockSleeps().empty());
  // Frame(0) keeps the clock where the paused frame put it, so the 50 ms of the pause now give
  // four steps.
  m_game.SetPause(false);
  // The paused time counts: the owner resets the clock after a pause.
  EXPECT_EQ(Frame(0).size(), 4u);
}

TEST_F(BaseGameTest, TimerWrapBetweenFramesIsHarmless) {
  // This is 0xFFFFFFD0; two settling frames of 16 ms lead to 0xFFFFFFF0, and the 50 ms frame ends
  // at 0x22.
  m_time = 0xFFFFFFF0u - 32;  // the frame of interest spans the wrap
  layer::SetTestClock(m_time);
  m_game.ResetFrameClock();
  SettleAfterReset();
  EXPECT_EQ(Frame(50), (Steps{{0, 4, 50}, {1, 4, 50}, {2, 4, 50}, {3, 4, 50}}));
}

TEST_F(BaseGameTest, RecordsTimingsWhileRecording) {
  m_game.SetRecordPerform(true);
  SettleAfterReset();
  m_game.onStep = [] { layer::AdvanceTestClock(3); };
  const uint32_t counter = m_game.GetFrameCounter();
  Frame(30);  // two steps, 3 ms each
  const qvk::t_NPerformRecord* elapsed = m_game.FindPerformRecord(CNBaseGame::PERFORM_FRAME_ELAPSED);
  const qvk::t_NPerformRecord* step = m_game.FindPerformRecord(CNBaseGame::PERFORM_STEP_END);
  const qvk::t_NPerformRecord* end = m_game.FindPerformRecord(CNBaseGame::PERFORM_FRAME_END);
  ASSERT_NE(elapsed, nullptr);
  ASSERT_NE(step, nullptr);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(elapsed->m_Prev.m_uFrame, counter);
  EXPECT_EQ(elapsed->m_Prev.m_u64Value, 30u);
  EXPECT_EQ(step->m_Cur.m_uFrame, counter + 1);
  // Step ends are measured from the start of the frame's work, not of the step: the second one
  // comes after 3 + 3 ms.
  EXPECT_EQ(step->m_Cur.m_u64Value, 6u);
  EXPECT_EQ(end->m_Cur.m_uFrame, 2u);
  EXPECT_EQ(end->m_Cur.m_u64Value, 6u);
  EXPECT_EQ(m_game.FindPerformRecord(4), nullptr);
}

TEST_F(BaseGameTest, InitAndTermSetAndClearTheInitialisedFlag) {
  EXPECT_TRUE(m_game.IsInited());
  m_game.Term();
  EXPECT_FALSE(m_game.IsInited());
}

TEST(FrameConstants, AreSixtyStepsOf1666Units) {
  EXPECT_EQ(qvk::NGetGameFps(), 60u);
  EXPECT_EQ(qvk::NGetGameFpsFloat(), 60.0f);
  EXPECT_EQ(qvk::NGetFrameTimeScale(), 100u);
  // 100000 units per second / 60 = 1666.67, cut to 1666. This is why 50 ms come out 2 units longer
  // than three periods.
  EXPECT_EQ(qvk::NGetFramePeriod(), 1666u);
}

}  // namespace
