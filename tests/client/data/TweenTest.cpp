/*
 * The tests drive time-based tweens with a test clock, and frame-based colour fades and vector
 * moves by counted steps or by their computed increments; refining tables and bounded copies are
 * checked at their limits. A tween queues steps with Push, starts one at a Get and finishes it at
 * a later Get, so the moments at which Get is called affect the result.
 */
#include <gtest/gtest.h>

#include <layer/clock.h>

#include <string>

#include "Bas_GNStr.h"
#include "CColorFade.h"
#include "CTweenTrack.h"
#include "CVec3Mover.h"
#include "RefineTable.h"

namespace {

// Tweens read the multimedia timer: the tests run on the layer's test clock.
class TweenTest : public ::testing::Test {
 protected:
  // Times given to At() count from 5000, the clock value set before each test.
  void SetUp() override {
    layer::UseTestClock(true);
    layer::SetTestClock(5000);
  }
  void TearDown() override { layer::UseTestClock(false); }
  static void At(uint32_t ms) { layer::SetTestClock(5000 + ms); }
};

TEST_F(TweenTest, LinearPointStep) {
  CTweenPoint point;
  point.Push(kTweenLinear, 1000, {100, -50});
  EXPECT_EQ(point.Get(), (t_TweenPoint{0, 0})) << "the first Get starts the step";
  At(250);
  // Fractions are dropped towards zero: a quarter of -50 is -12.5 and gives -12.
  EXPECT_EQ(point.Get(), (t_TweenPoint{25, -12}));
  At(999);
  EXPECT_EQ(point.Get(), (t_TweenPoint{99, -49}));
  EXPECT_EQ(point.GetCurrent(), (t_TweenPoint{0, 0})) << "the current value waits for the step's end";
  At(1001);
  EXPECT_EQ(point.Get(), (t_TweenPoint{100, -50}));
  EXPECT_EQ(point.GetStepCount(), 0u);
  EXPECT_EQ(point.GetCurrent(), (t_TweenPoint{100, -50}));
}

TEST_F(TweenTest, CurvesAtTheirKeyTimes) {
  struct Case {
    uint32_t curve;
    uint32_t at;
    float expected;
  };
  // Half way, ease-in gives 0.5 * 0.5 = 25% of the distance and ease-out 1 - 0.25 = 75%. The step
  // curve is at its target before the time is up, and the unknown curve 7 stays at the start
  // value.
  const Case cases[] = {{kTweenLinear, 500, 50.0f},
                        {kTweenEaseIn, 500, 25.0f},
                        {kTweenEaseOut, 500, 75.0f},
                        {kTweenEaseIn, 1000, 100.0f},
                        {kTweenEaseOut, 0, 0.0f},
                        {kTweenStep, 300, 100.0f},
                        {7, 500, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "curve " << c.curve << " at " << c.at);
    // Sets the clock back before the new tween's first Get, since that call fixes the start time.
    At(0);
    CTweenFloat value;
    value.Push(c.curve, 1000, 100.0f);
    value.Get();
    At(c.at);
    EXPECT_FLOAT_EQ(value.Get(), c.expected);
  }
}

TEST_F(TweenTest, ZeroDurationGivesTheTargetAtOnce) {
  CTweenFloat value(3.0f);
  value.Push(kTweenLinear, 0, 8.0f);
  EXPECT_FLOAT_EQ(value.Get(), 8.0f);
  At(1);
  EXPECT_FLOAT_EQ(value.Get(), 8.0f);
  EXPECT_FLOAT_EQ(value.GetCurrent(), 8.0f);
}

TEST_F(TweenTest, NextStepStartsAtTheGetThatEndsThePrevious) {
  CTweenVec2 pair({1.0f, 1.0f});
  pair.Push(kTweenLinear, 100, {2.0f, 3.0f});
  pair.Push(kTweenLinear, 100, {4.0f, 3.0f});
  pair.Get();
  At(500);  // long past the first step's end
  EXPECT_EQ(pair.Get(), (t_TweenVec2{2.0f, 3.0f})) << "the second step at elapsed 0: its start value";
  At(550);
  // The second step began at 500, not at 100 when the first one's time ran out; 50 of its 100 ms
  // have passed, half way from 2 to 4.
  EXPECT_EQ(pair.Get(), (t_TweenVec2{3.0f, 3.0f}));
}

TEST_F(TweenTest, ColourStepsByteByByte) {
  CTweenColor colour(0x00FFFFFF);
  colour.Push(kTweenLinear, 1000, 0xFFFFFFFF);
  colour.Get();
  At(500);
  // Only the top byte moves: half of 255 is 127.5, cut to 0x7F.
  EXPECT_EQ(colour.Get(), 0x7FFFFFFFu);
  CTweenColor mixed(0x10204080);
  mixed.Push(kTweenLinear, 1000, 0x90A0C000);
  mixed.Get();
  At(1000);  // started at 500: half way
  // Every byte goes its own way, up or down: 10 to 90 gives 50, 20 to A0 gives 60, 40 to C0 gives
  // 80 and 80 to 00 gives 40.
  EXPECT_EQ(mixed.Get(), 0x50608040u);
}

TEST_F(TweenTest, RandomShakeStaysWithinItsAmplitude) {
  CTweenFloat shake;
  // The loop below covers 99 ms, so it samples just the first of these 1000 ms steps.
  for (int i = 0; i < 50; ++i) shake.Push(kTweenRandom, 1000, 5.0f);
  shake.Get();
  for (uint32_t ms = 1; ms < 100; ++ms) {
    At(ms);
    const float value = shake.Get();
    EXPECT_EQ(value, static_cast<float>(static_cast<int>(value)));
    EXPECT_GE(value, -5.0f);
    EXPECT_LE(value, -1.0f);
  }
}

TEST(ColorFadeTest, FadesInFramesAndLandsOnTheTarget) {
  CColorFade fade;
  fade.Reset(0xFF000000);
  fade.Start(0x80FF0000, 4);
  EXPECT_TRUE(fade.IsActive());
  fade.Step();
  fade.Step();
  // Two of four frames: alpha goes from 255 towards 128 and reaches 191.5, red goes from 0 towards
  // 255 and reaches 127.5; both are cut, to BF and 7F.
  EXPECT_EQ(fade.GetColour(), 0xBF7F0000u);
  fade.Step();
  fade.Step();
  EXPECT_EQ(fade.GetColour(), 0x80FF0000u);
  EXPECT_FALSE(fade.IsActive());
  fade.Step();
  EXPECT_EQ(fade.GetColour(), 0x80FF0000u);
}

TEST(ColorFadeTest, ZeroFramesSetOnlyThePackedColour) {
  CColorFade fade;
  fade.Reset(0xFF000000);
  fade.Start(0xFFFFFFFF, 0);
  EXPECT_EQ(fade.GetColour(), 0xFFFFFFFFu);
  EXPECT_FALSE(fade.IsActive());
  fade.Start(0xFF0000FF, 1);  // from the channels the fade kept: black
  fade.Step();
  EXPECT_EQ(fade.GetColour(), 0xFF0000FFu);
  // Reset brings the channels and the packed colour together again, so that one of two frames
  // gives half of 0x80.
  fade.Reset(0xFF000000);
  fade.Start(0xFF000080, 2);
  fade.Step();
  EXPECT_EQ(fade.GetColour(), 0xFF000040u);
}

TEST(Vec3MoverTest, SetAndStart) {
  CVec3Mover mover;
  EXPECT_FLOAT_EQ(mover.m_CurrentB.x, 0.08726646f);
  EXPECT_EQ(mover.m_dwActive, 0u);
  mover.Start({10, 20, 30}, {1, 1, 1}, 10);
  EXPECT_EQ(mover.m_dwActive, 1u);
  EXPECT_FLOAT_EQ(mover.m_StepA.y, 2.0f);
  // The increment is taken from the mover's initial B value, not from zero.
  EXPECT_FLOAT_EQ(mover.m_StepB.x, (1.0f - 0.08726646f) / 10.0f);
  EXPECT_FLOAT_EQ(mover.m_TargetA.z, 30.0f);
  EXPECT_EQ(mover.m_nFrames, 10);
  // With zero frames the targets become the current values at once and the mover is inactive.
  mover.Start({5, 5, 5}, {6, 6, 6}, 0);
  EXPECT_EQ(mover.m_dwActive, 0u);
  EXPECT_FLOAT_EQ(mover.m_CurrentA.x, 5.0f);
  EXPECT_FLOAT_EQ(mover.m_CurrentB.z, 6.0f);
  qvk::CNVec3 out;
  EXPECT_FLOAT_EQ(Vec3Scale(out, {1, 2, 3}, 2.0f).z, 6.0f);
  EXPECT_FLOAT_EQ(Vec3Div(out, {1, 2, 4}, 4.0f).y, 0.5f);
  EXPECT_FLOAT_EQ(out.z, 1.0f);
}

TEST(SmallHelpersTest, RefiningTables) {
  EXPECT_EQ(GetRefineRate(0), 0);
  EXPECT_EQ(GetRefineRate(1), 100);
  EXPECT_EQ(GetRefineRate(32), 38);
  EXPECT_EQ(GetRefineRate(33), 0);
  EXPECT_EQ(GetRefineFee(1), 10000);
  EXPECT_EQ(GetRefineFee(32), 165000);
  EXPECT_EQ(GetRefineFee(-1), 0);
  // The results follow max(1, a + b - 1): 0 and 2 give 1, 1 and 2 give 2, 2 and 2 give 3.
  const int kinds[3][3] = {{1, 1, 1}, {1, 1, 2}, {1, 2, 3}};
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) EXPECT_EQ(GetRefineResultKind(a, b), kinds[a][b]) << a << "," << b;
}

TEST(SmallHelpersTest, BoundedCopies) {
  char small[4];
  // The buffer size wins over the count and leaves room for the NUL: three characters fit into
  // four bytes. In the next copy the count of 2 is the smaller limit.
  StrCopyN(small, sizeof small, "abcdefghij", 10);
  EXPECT_STREQ(small, "abc");
  StrCopyN(small, sizeof small, "abcdefghij", 2);
  EXPECT_STREQ(small, "ab");
  char path[MAX_PATH];
  CopyPath(path, std::string(300, 'p').c_str());
  // MAX_PATH is 260, so 259 characters and the NUL fill the array.
  EXPECT_EQ(std::string(path), std::string(259, 'p'));
  CopyPath(path, nullptr);
  EXPECT_STREQ(path, "");
}

}  // namespace
