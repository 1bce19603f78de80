// The route mover frame by frame: speeds along and across the screen,
// arrival, the carry-on after a reached point, speed marks, routes changed
// mid-walk, stops, predictions and the early stop at a lattice point.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>

#include "CRouteMover.h"
#include "RouteReference.h"

namespace {

using fieldtest::MakeLattice;
using routetest::MakeWorldPath;
using Vec = qvk::CNVec2;

void ExpectAt(const CRouteMover& mover, float x, float y) {
  EXPECT_NEAR(mover.GetPos().x, x, 1e-3f);
  EXPECT_NEAR(mover.GetPos().y, y, 1e-3f);
}

TEST(RouteMoverTest, WalksThreeUnitsAFrameAcrossAndLessDown) {
  struct Case {
    Vec to;
    float perFrame;
    uint32_t dir;
  } cases[] = {
      {{30.0f, 0.0f}, 3.0f, 6},                // right
      {{0.0f, 21.0f}, 2.1f, 0},                // down the screen: 0.7 of the speed
      {{-30.0f, 0.0f}, 3.0f, 2},               // left
      {{20.0f, 20.0f}, 3.0f * 0.8631338f, 7},  // k = sqrt(cos^2 + (0.7 sin)^2) at 45 degrees
      {{0.0f, -21.0f}, 2.1f, 4},               // up
  };
  for (const Case& c : cases) {
    CRouteMover mover;
    mover.SetPath(MakeWorldPath({{0.0f, 0.0f}, c.to}));
    EXPECT_EQ(mover.GetGeneration(), 1u);
    EXPECT_EQ(mover.GetDir(), c.dir);
    EXPECT_EQ(mover.StepFrame(), 0);
    const float length = std::sqrt(c.to.x * c.to.x + c.to.y * c.to.y);
    ExpectAt(mover, c.to.x / length * c.perFrame, c.to.y / length * c.perFrame);
    const int frames = static_cast<int>(std::ceil(length / c.perFrame - 1e-4f));
    EXPECT_FALSE(mover.Advance(static_cast<float>(frames - 2))) << "one frame short of the end";
    EXPECT_TRUE(mover.IsMoving());
    EXPECT_TRUE(mover.Advance(1.0f));
    EXPECT_FALSE(mover.IsMoving());
    ExpectAt(mover, c.to.x, c.to.y);
    EXPECT_NEAR(mover.GetDistance(), length, 1e-3f);
    EXPECT_EQ(mover.GetIndex(), -1);
    EXPECT_TRUE(mover.GetPath().m_Points.empty());
    EXPECT_EQ(mover.StepFrame(), 1) << "idle";
  }
  EXPECT_EQ(GetDefaultMoveSpeed(), 3.0f);
  EXPECT_EQ(FloatAbs(-2.5f), 2.5f);
}

TEST(RouteMoverTest, AReachedPointCarriesOnByTheDistanceToIt) {
  CRouteMover mover;
  mover.SetPath(MakeWorldPath({{0.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, 10.0f}}));
  EXPECT_FALSE(mover.Advance(3.0f));
  ExpectAt(mover, 9.0f, 0.0f);
  // The corner lies 1 unit ahead: reached, and the mover goes 1 unit down
  // the next segment (not the 2 left of its step).
  EXPECT_EQ(mover.StepFrame(), 0);
  ExpectAt(mover, 10.0f, 1.0f);
  EXPECT_EQ(mover.GetIndex(), 2);
  EXPECT_EQ(mover.GetDir(), 0u);
  EXPECT_NEAR(mover.GetDistance(), 11.0f, 1e-4f);
  mover.StepFrame();
  ExpectAt(mover, 10.0f, 3.1f);
}

// A mark takes effect once the mover stands within the square of its step's
// length of it (the square, not the length), from the next frame on.
TEST(RouteMoverTest, SpeedMarksCountFromTheNextFrame) {
  CRouteMover mover;
  mover.SetPath(MakeWorldPath({{0.0f, 0.0f}, {60.0f, 0.0f}}));
  mover.AddSpeedMark({10.0f, 0.0f}, 2.0f);
  mover.AddSpeedMark({50.0f, 0.0f}, 0.0f);
  mover.StepFrame();
  ExpectAt(mover, 3.0f, 0.0f);
  EXPECT_EQ(mover.GetSpeed(), 1.0f) << "10 away is beyond the square of the step (9)";
  mover.StepFrame();
  ExpectAt(mover, 6.0f, 0.0f);
  EXPECT_EQ(mover.GetSpeed(), 2.0f) << "7 away: within 9, though beyond the step of 3";
  EXPECT_EQ(mover.GetSpeedMarks().size(), 1u);
  // Steps of 6 now, square 36: from 12 the second mark lies 38 away, from 18 it lies 32.
  mover.StepFrame();
  ExpectAt(mover, 12.0f, 0.0f);
  mover.StepFrame();
  ExpectAt(mover, 18.0f, 0.0f);
  EXPECT_EQ(mover.GetSpeed(), 2.0f);
  mover.StepFrame();
  ExpectAt(mover, 24.0f, 0.0f);
  EXPECT_EQ(mover.GetSpeed(), 0.0f);
  mover.StepFrame();
  ExpectAt(mover, 24.003f, 0.0f);
  mover.SetSpeed(-1.0f);
  mover.StepFrame();
  ExpectAt(mover, 24.006f, 0.0f);
  mover.Stop();
  EXPECT_TRUE(mover.GetSpeedMarks().empty());
  EXPECT_EQ(mover.GetSpeed(), -1.0f) << "a stop keeps the factor";
}

// A slow mover (steps of 0.3) passes a mark between two of its positions,
// 0.15 from the nearest: the mark is still taken, where comparing the
// distance with the step's square (0.09) would miss it for good.
TEST(RouteMoverTest, ASlowMoverTakesAMarkBetweenTwoOfItsPositions) {
  CRouteMover mover;
  mover.SetPath(MakeWorldPath({{0.0f, 0.0f}, {60.0f, 0.0f}}));
  mover.SetSpeed(0.1f);
  mover.AddSpeedMark({0.45f, 0.0f}, 1.0f);
  mover.StepFrame();
  EXPECT_EQ(mover.GetSpeed(), 0.1f);
  mover.StepFrame();
  EXPECT_EQ(mover.GetSpeed(), 1.0f);
  EXPECT_TRUE(mover.GetSpeedMarks().empty());
  mover.StepFrame();
  ExpectAt(mover, 3.6f, 0.0f);
}

// A step too small to change the position (a speed of 2^-126, or the
// thousandth of a stopped mover far out on the map) is lost in every frame:
// the searches for a point give up instead of running for ever.
TEST(RouteMoverTest, AWalkLostToRoundingEndsTheSearchesForAPoint) {
  struct Case {
    const char* what;
    float from, speed;
  } cases[] = {{"speed 2^-126", 10.0f, std::ldexp(1.0f, -126)}, {"speed 0 at x 70000", 70000.0f, 0.0f}};
  for (const Case& c : cases) {
    CRouteMover mover;
    mover.SetPath(MakeWorldPath({{c.from, 0.0f}, {c.from + 60.0f, 0.0f}}));
    mover.SetSpeed(c.speed);
    float nearest = 0.0f;
    int32_t nearestFrame = -1;
    EXPECT_EQ(mover.FramesUntilNear({c.from + 30.0f, 0.0f}, 1.0f, nullptr, &nearest, &nearestFrame), -1)
        << c.what;
    EXPECT_EQ(nearest, 30.0f) << c.what;
    EXPECT_EQ(nearestFrame, 0) << c.what;
    EXPECT_FALSE(mover.AdvanceUntilNear({c.from + 30.0f, 0.0f}, 1.0f)) << c.what;
    ExpectAt(mover, c.from, 0.0f);
    EXPECT_TRUE(mover.IsMoving()) << c.what;
  }
  // A slow walk that moves still gets there.
  CRouteMover slow;
  slow.SetPath(MakeWorldPath({{0.0f, 0.0f}, {60.0f, 0.0f}}));
  slow.SetSpeed(0.0f);
  EXPECT_EQ(slow.FramesUntilNear({3.0f, 0.0f}, 0.0015f, nullptr, nullptr, nullptr), 1000);
  EXPECT_TRUE(slow.AdvanceUntilNear({3.0f, 0.0f}, 0.0015f));
}

TEST(RouteMoverTest, FrameCountsAndServerSpeedsStayInRange) {
  const struct {
    float in;
    int32_t out;
  } frames[] = {{2.9f, 2}, {-2.9f, -2}, {NAN, 0}, {1e30f, 2147483520}, {-1e30f, INT32_MIN}, {INFINITY, 2147483520}};
  for (const auto& c : frames) EXPECT_EQ(TruncFrames(c.in), c.out) << c.in;
  const struct {
    float in, out;
  } speeds[] = {{1.5f, 1.5f},    {0.0f, 0.001f},     {-3.0f, 0.001f}, {std::ldexp(1.0f, -126), 0.001f},
                {NAN, 0.001f},   {1e30f, 100.0f},    {INFINITY, 100.0f}, {0.002f, 0.002f}};
  for (const auto& c : speeds) EXPECT_EQ(ClampMoveSpeed(c.in), c.out) << c.in;
}

TEST(RouteMoverTest, EmptySegmentsAndTargetsLeftBehindCountAsReached) {
  CRouteMover mover;
  mover.SetPath(MakeWorldPath({{0.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, 0.0f}, {20.0f, 0.0f}}));
  mover.Advance(3.0f);
  // (10, 0) is reached; the empty segment after it has heading (0, 0) and is
  // passed at once without moving on.
  EXPECT_EQ(mover.StepFrame(), 1);
  ExpectAt(mover, 10.0f, 0.0f);
  EXPECT_EQ(mover.GetIndex(), 3);
  mover.StepFrame();
  ExpectAt(mover, 13.0f, 0.0f);
  // Put past its target, the mover finds it 180 degrees off the heading.
  mover.SetPos({25.0f, 0.0f});
  EXPECT_EQ(mover.StepFrame(), 1);
  EXPECT_FALSE(mover.IsMoving());
  ExpectAt(mover, 20.0f, 0.0f);
  // 69 degrees off still walks on.
  mover.SetPath(MakeWorldPath({{0.0f, 0.0f}, {100.0f, 0.0f}}));
  const float a = 69.0f * 3.1415927f / 180.0f;
  mover.SetPos({100.0f - 10.0f * std::cos(a), -10.0f * std::sin(a)});
  EXPECT_EQ(mover.StepFrame(), 0);
}

TEST(RouteMoverTest, ANewPathReplacesTheRestOfTheRouteOrFollowsIt) {
  CRouteMover mover;
  mover.SetPath(MakeWorldPath({{0.0f, 0.0f}, {30.0f, 0.0f}, {60.0f, 0.0f}, {90.0f, 0.0f}}));
  mover.Advance(2.0f);
  // Starting on a remaining point: the rest is replaced from there.
  mover.SetPath(MakeWorldPath({{60.0f, 0.0f}, {60.0f, 30.0f}}));
  ASSERT_EQ(mover.GetPath().m_Points.size(), 4u);
  EXPECT_EQ(mover.GetPath().m_Points[3].y, 30.0f);
  EXPECT_EQ(mover.GetPath().m_Goal.y, 30.0f);
  EXPECT_EQ(mover.GetPath().m_Start.x, 0.0f) << "the start stays";
  EXPECT_NEAR(mover.GetPath().m_fLength, 90.0f, 1e-4f);
  EXPECT_EQ(mover.GetIndex(), 1);
  ExpectAt(mover, 6.0f, 0.0f);
  EXPECT_EQ(mover.GetTarget().x, 30.0f) << "the walk in progress goes on";
  // Starting elsewhere: appended after the current goal.
  mover.SetPath(MakeWorldPath({{1.0f, 1.0f}, {60.0f, 50.0f}}));
  ASSERT_EQ(mover.GetPath().m_Points.size(), 5u);
  EXPECT_EQ(mover.GetPath().m_Points[4].y, 50.0f);
  EXPECT_EQ(mover.GetGoal().y, 50.0f);
  // Past the first corner, a join drops the points behind the segment.
  mover.Advance(12.0f);
  ASSERT_EQ(mover.GetIndex(), 2);
  mover.SetPath(MakeWorldPath({{60.0f, 30.0f}, {0.0f, 30.0f}}));
  ASSERT_EQ(mover.GetPath().m_Points.size(), 4u);
  EXPECT_EQ(mover.GetIndex(), 1);
  EXPECT_EQ(mover.GetPath().m_Points[0].x, 30.0f);
  EXPECT_EQ(mover.GetPath().m_Points[2].y, 30.0f) << "the repeated (60, 30) is dropped";
  EXPECT_EQ(mover.GetGoal().x, 0.0f);
  // A path whose start is its goal is ignored, but counts.
  const uint32_t generation = mover.GetGeneration();
  mover.SetPath(MakeWorldPath({{5.0f, 5.0f}, {5.0f, 5.0f}}));
  EXPECT_EQ(mover.GetGeneration(), generation + 1);
  EXPECT_EQ(mover.GetGoal().x, 0.0f);
}

TEST(RouteMoverTest, StopHaltsWhereItStands) {
  CRouteMover mover;
  mover.SetPath(MakeWorldPath({{0.0f, 0.0f}, {30.0f, 0.0f}}));
  mover.Advance(3.0f);
  const uint32_t generation = mover.GetGeneration();
  mover.Stop();
  EXPECT_FALSE(mover.IsMoving());
  EXPECT_EQ(mover.GetGeneration(), generation + 1);
  ExpectAt(mover, 9.0f, 0.0f);
  EXPECT_EQ(mover.GetTarget().x, 9.0f);
  EXPECT_EQ(mover.GetDistance(), 0.0f);
  EXPECT_EQ(mover.GetGoal().x, 9.0f);
  EXPECT_EQ(mover.GetPathStart().x, 9.0f);
  EXPECT_TRUE(mover.Advance(5.0f)) << "idle";
}

TEST(RouteMoverTest, PredictionsRunOnACopy) {
  CRouteMover mover;
  mover.SetPath(MakeWorldPath({{0.0f, 0.0f}, {60.0f, 0.0f}}));
  Vec at;
  float distance = -1.0f;
  mover.PredictPos(&at, 5, &distance);
  EXPECT_NEAR(at.x, 15.0f, 1e-4f);
  EXPECT_NEAR(distance, 15.0f, 1e-4f);
  ExpectAt(mover, 0.0f, 0.0f);
  mover.PredictPos(&at, 500, nullptr);
  EXPECT_EQ(at.x, 60.0f);
  mover.PredictPos(&at, 0, &distance);
  EXPECT_EQ(at.x, 0.0f);

  float nearest = 0.0f;
  int32_t frame = 0;
  EXPECT_EQ(mover.FramesUntilNear({30.0f, 0.0f}, 0.5f, &distance, &nearest, &frame), 10);
  EXPECT_NEAR(distance, 30.0f, 1e-4f);
  EXPECT_EQ(frame, 10);
  EXPECT_EQ(mover.FramesUntilNear({1.0f, 0.0f}, 2.0f, &distance, &nearest, &frame), 0) << "already near";
  // Passing by: the path ends after 20 frames; nearest at frame 10.
  EXPECT_EQ(mover.FramesUntilNear({30.0f, 20.0f}, 5.0f, &distance, &nearest, &frame), -20);
  EXPECT_NEAR(nearest, 20.0f, 1e-4f);
  EXPECT_EQ(frame, 10);
  EXPECT_EQ(distance, 0.0f);
  ExpectAt(mover, 0.0f, 0.0f);

  EXPECT_TRUE(mover.AdvanceUntilNear({30.0f, 0.0f}, 1.0f));
  ExpectAt(mover, 30.0f, 0.0f);
  EXPECT_FALSE(mover.AdvanceUntilNear({30.0f, 20.0f}, 1.0f)) << "the path ends first";
  EXPECT_FALSE(mover.AdvanceUntilNear({60.0f, 0.0f}, 1.0f)) << "idle";

  CRouteMover idle;
  EXPECT_EQ(idle.FramesUntilNear({0.0f, 0.0f}, 1.0f, &distance, &nearest, &frame), -1);
  EXPECT_EQ(nearest, FLT_MAX);
  EXPECT_EQ(frame, -1);
}

// Cells of 64 x 32: the centres along the row y = 48 lie at x = 32 + 64 k.
TEST(RouteMoverTest, StepStopsAtTheNearestLatticePointAhead) {
  auto map = MakeLattice(std::vector<std::string>(4, std::string(10, '.')));
  CRouteMover mover(map.get());
  mover.SetPath(MakeWorldPath({{96.0f, 48.0f}, {544.0f, 48.0f}}));
  const uint32_t generation = mover.GetGeneration();
  Vec stop;
  mover.Step(&stop);
  // The samples from the eighth on approach (160, 48), then leave it.
  EXPECT_EQ(stop.x, 160.0f);
  EXPECT_EQ(stop.y, 48.0f);
  EXPECT_TRUE(mover.IsStopping());
  EXPECT_EQ(mover.GetGeneration(), generation + 1);
  EXPECT_EQ(mover.GetPath().m_Points.size(), 2u);
  EXPECT_EQ(mover.GetGoal().x, 160.0f);
  POINT lattice = mover.GetLatticePos();
  EXPECT_EQ(lattice.x, 4);
  EXPECT_EQ(lattice.y, 2);
  EXPECT_TRUE(mover.Advance(100.0f));
  ExpectAt(mover, 160.0f, 48.0f);
  EXPECT_FALSE(mover.IsStopping()) << "advancing clears the stop";

  // Close to its target the mover stops there.
  mover.SetPath(MakeWorldPath({{150.0f, 48.0f}, {530.0f, 48.0f}, {544.0f, 48.0f}, {600.0f, 48.0f}}));
  mover.Advance(127.0f);
  ASSERT_EQ(mover.GetIndex(), 2);
  mover.Step(&stop);
  EXPECT_EQ(stop.x, 544.0f);
  EXPECT_EQ(mover.GetPath().m_Points.size(), 3u) << "the points after the target are cut";
  EXPECT_TRUE(mover.Advance(10.0f));
  ExpectAt(mover, 544.0f, 48.0f);

  // Idle: its position, nothing else changes.
  mover.Step(&stop);
  EXPECT_EQ(stop.x, 544.0f);
  EXPECT_FALSE(mover.IsMoving());
}

}  // namespace
