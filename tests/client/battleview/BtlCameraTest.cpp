// The battle camera's fixed moves against values worked out by hand from
// its rules: the brake track, the opening pan, the shake, the close-up and
// the priorities between modes.
#include <gtest/gtest.h>

#include "Battle/CBtlCamera.h"

#include <cmath>

namespace {

// Units per pixel on the fighters' plane at distance d: a 45-degree
// vertical view, 4:3, 400 pixels either side of the centre.
double UnitsPerPixel(double d) {
  // Half the view's height at distance d is d * tan(22.5 degrees), 4/3 of that is half its width,
  // and 400 pixels share it: 570 gives about 0.787 units per pixel, or 314.8 units either side.
  return d * std::tan(3.14159265358979 / 8.0) * (4.0 / 3.0) / 400.0;
}

// A camera with no background: it neither follows nor clamps, so the fixed
// moves show alone.
struct BareCamera : ::testing::Test {
  CBtlCamera camera;
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) camera.Update();
  }
};

TEST(BtlCamTrack, AcceleratesBrakesAndArrivesWithoutOvershoot) {
  float value = 1200.0f, target = 400.0f, speed = 0.0f;
  // The track works through pointers, so the three variables change in place and must outlive it.
  // The last two numbers are the speed gained per step and the top speed.
  t_BtlCamTrack track{t_BtlCamTrack::kBrake, &value, &target, &speed, 2.0f, 64.0f};
  // Speeds -2, -4, -6: 1198, 1194, 1188.
  const float expected[] = {1198.0f, 1194.0f, 1188.0f, 1180.0f};
  for (float e : expected) {
    track.Step();
    EXPECT_FLOAT_EQ(value, e);
  }
  float last = value;
  int steps = 0;
  // The comparison is exact because the last step has to land on the target itself; the limit of
  // 200 turns a track that does not arrive into a failure instead of a hang.
  while (value != target && steps < 200) {
    track.Step();
    EXPECT_LE(value, last) << "never back";
    EXPECT_GE(value, target) << "never past the target";
    EXPECT_GE(speed, -64.0f) << "the top speed holds";
    last = value;
    ++steps;
  }
  EXPECT_EQ(value, target);
  EXPECT_EQ(speed, 0.0f);
}

TEST(BtlCamTrack, ConstantAndJumpModes) {
  float value = 0.0f, target = 5.0f, speed = 0.0f;
  // Here 2 is the whole step, not a gain in speed: from 4 there is 1 left to 5, so the third step
  // is cut short.
  t_BtlCamTrack constant{t_BtlCamTrack::kConstant, &value, &target, &speed, 2.0f, 64.0f};
  constant.Step();
  EXPECT_FLOAT_EQ(value, 2.0f);
  constant.Step();
  EXPECT_FLOAT_EQ(value, 4.0f);
  constant.Step();
  EXPECT_FLOAT_EQ(value, 5.0f) << "the last step lands on the target";
  // Both tracks share these variables, so the jump starts from 5 and covers 35 units in a single
  // step.
  target = -30.0f;
  t_BtlCamTrack jump{t_BtlCamTrack::kJump, &value, &target, &speed, 2.0f, 64.0f};
  jump.Step();
  EXPECT_FLOAT_EQ(value, -30.0f);
}

TEST_F(BareCamera, OpeningPanHoldsTwentyFramesThenTravelsAndEndsAfterSixty) {
  camera.SetStart(400.0f, 1200.0f);
  EXPECT_FLOAT_EQ(camera.GetOutput().fCentreX, 1200.0f) << "the picture jumps to the start";
  Run(20);
  EXPECT_FLOAT_EQ(camera.GetOutput().fCentreX, 1200.0f);
  EXPECT_EQ(camera.GetMode(), 1);
  camera.Update();
  EXPECT_FLOAT_EQ(camera.GetOutput().fCentreX, 1198.0f) << "frame 21: speed 2";
  camera.Update();
  EXPECT_FLOAT_EQ(camera.GetOutput().fCentreX, 1194.0f);
  // 20 + 1 + 1 + 38 makes 60 frames. The picture is then still 28 units short of 400, so the pan
  // ends by its frame count, not by arriving.
  Run(38);
  EXPECT_EQ(camera.GetMode(), 1) << "frame 60";
  // Speeds -2, -4 ... -32 by frame 36, then braking by turns: 428 (speed -8) after 40 frames.
  EXPECT_FLOAT_EQ(camera.GetOutput().fCentreX, 428.0f) << "braking before it arrives";
  camera.Update();
  EXPECT_EQ(camera.GetMode(), 0) << "frame 61";
}

TEST_F(BareCamera, ShakeAddsItsTableToTheUpShiftOneEntryAFrame) {
  const float shake[] = {10, 0, -10, 0, 6, 0, -6, 0, 4, 0, -4, 0, 2, 0, -2, 0, 1, 0, -1, 0};
  camera.SetMode(6);
  for (int n = 0; n < 20; ++n) {
    camera.Update();
    EXPECT_FLOAT_EQ(camera.GetOutput().fUpShift, 60.0f + shake[n]) << "frame " << n;
    EXPECT_FLOAT_EQ(camera.GetOutput().fCentreX, 400.0f);
  }
  EXPECT_EQ(camera.GetMode(), 0);
}

TEST_F(BareCamera, CloseUpShowsFromFortyFiveFramesLeftAndEnds) {
  camera.SetFocus({500.0f, 0.0f}, 0, false, 0.0f, false);
  // The counter runs down from 50: four updates leave 46, the fifth leaves 45 and brings the close
  // distance, and 44 more leave one frame.
  camera.RequestCloseUp(50);
  EXPECT_EQ(camera.GetMode(), 7);
  Run(4);
  EXPECT_FLOAT_EQ(camera.GetModePose().fDistance, 570.0f) << "49 to 46 left: not yet";
  camera.Update();
  EXPECT_FLOAT_EQ(camera.GetModePose().fDistance, 440.0f);
  EXPECT_FLOAT_EQ(camera.GetModePose().fCentreX, 500.0f) << "on the focus";
  Run(44);
  EXPECT_EQ(camera.GetMode(), 7);
  camera.Update();
  EXPECT_EQ(camera.GetMode(), 0) << "the 50th frame";
}

TEST_F(BareCamera, CloseUpOfNoFramesNeverShowsNorEnds) {
  // A count of 0 does not mean finished: mode 7 stays until a mode that outranks it, such as 4,
  // takes over.
  camera.RequestCloseUp(0);
  Run(100);
  EXPECT_EQ(camera.GetMode(), 7);
  EXPECT_FLOAT_EQ(camera.GetModePose().fDistance, 570.0f);
}

TEST_F(BareCamera, CloseUpRequestDuringThePanReplacesItsCounter) {
  camera.SetStart(400.0f, 1200.0f);
  // Both modes use one counter, which the pan counts up and the close-up down. Set to 50 here, it
  // is 51 after one update, past the 20 held frames, and reaches 61 after eleven.
  camera.RequestCloseUp(50);
  EXPECT_EQ(camera.GetMode(), 1) << "the pan outranks the close-up";
  camera.Update();
  EXPECT_FLOAT_EQ(camera.GetModePose().fCentreX, 400.0f) << "the pan's counter went on from 50";
  Run(9);
  EXPECT_EQ(camera.GetMode(), 1);
  camera.Update();
  EXPECT_EQ(camera.GetMode(), 0) << "and ends at 61";
}

TEST_F(BareCamera, ModesGiveWayByPriority) {
  struct Case {
    int first, second, expected;
  };
  const Case cases[] = {{3, 6, 6}, {4, 6, 4}, {6, 4, 4}, {1, 7, 1}, {7, 4, 4}, {5, 0, 0}, {2, 1, 1}};
  for (const Case& c : cases) {
    // Each case needs a fresh camera: with mode 4 left from the second case, the third would have
    // its 6 refused and still end at 4, proving nothing.
    camera.Init(nullptr, false);
    camera.SetMode(c.first);
    camera.SetMode(c.second);
    EXPECT_EQ(camera.GetMode(), c.expected) << c.first << " then " << c.second;
  }
}

TEST_F(BareCamera, ModeTwoEndsManualControlAndFixedDistances) {
  camera.StartManual(true, 8.0f);
  ASSERT_TRUE(camera.IsManual());
  camera.SetMode(4);
  EXPECT_EQ(camera.GetMode(), 0) << "manual control keeps other modes out";
  camera.SetMode(2);
  EXPECT_FALSE(camera.IsManual());
  camera.Update();
  EXPECT_FLOAT_EQ(camera.GetModePose().fDistance, 550.0f);
  camera.Init(nullptr, false);
  camera.SetFocus({300.0f, 0.0f}, 3, true, 900.0f, false);
  // Fitting 300 and 900 with their margins would take 760 units, a distance of about 688; the 730
  // checked below is mode 4's own.
  EXPECT_EQ(camera.GetMode(), 4) << "action 3";
  camera.Update();
  EXPECT_FLOAT_EQ(camera.GetModePose().fDistance, 730.0f);
  camera.Init(nullptr, false);
  camera.SetFocus({300.0f, -20.0f}, 0, false, 0.0f, false);
  EXPECT_EQ(camera.GetMode(), 5) << "off the ground";
  // No Init comes before this call, because a landing needs the same camera to have had its focus
  // off the ground, at -20, just before.
  camera.SetFocus({300.0f, 0.0f}, 2, false, 0.0f, false);
  EXPECT_EQ(camera.GetMode(), 6) << "landing shakes";
}

TEST_F(BareCamera, PanReversalEndsManualControl) {
  camera.ManualPan(8.0f, false);
  EXPECT_FALSE(camera.IsManual()) << "not held";
  camera.ManualPan(8.0f, true);
  EXPECT_TRUE(camera.IsManual());
  camera.ManualPan(8.0f, true);
  EXPECT_TRUE(camera.IsManual());
  // A pan with the opposite sign ends manual control instead of turning the movement round.
  camera.ManualPan(-8.0f, true);
  EXPECT_FALSE(camera.IsManual()) << "the other way";
  camera.ManualZoom(true);
  EXPECT_TRUE(camera.IsManual());
  camera.ManualZoom(false);
  EXPECT_FALSE(camera.IsManual()) << "zooming the other way";
}

// A camera over a background follows the own fighter and frames its target.
struct FollowingCamera : ::testing::Test {
  CBtlCamera camera;
  // The second argument turns on following and clamping; the bare camera's tests pass false.
  void SetUp() override { camera.Init(nullptr, true); }
};

TEST_F(FollowingCamera, FollowsTheFocusAndFramesTheSecondPointByItsRules) {
  const double u = UnitsPerPixel(570.0), uFar = UnitsPerPixel(730.0);
  struct Case {
    const char* what;
    float focus, second;
    bool wide;
    double centre, distance;
  };
  // The dead zone is 50 pixels, 39.4 units, either side of the centre: 430 lies inside it, while
  // 500 pulls the centre to 460.6. Fitting 400 and 1000 takes 280 to 1040, 760 units, hence a
  // distance of about 688. For 1300 it would take 1060 units, so the distance stops at 730 and the
  // second point stays out of view.
  const Case cases[] = {
      {"inside the dead zone", 430.0f, 430.0f, false, 400.0, 570.0},
      {"right of the dead zone", 500.0f, 500.0f, false, 500.0 - 50.0 * u, 570.0},
      {"left of the dead zone", 300.0f, 300.0f, false, 300.0 + 50.0 * u, 570.0},
      {"second point 40 units inside the right edge", 400.0f, 700.0f, false, 740.0 - 400.0 * u, 570.0},
      {"wide margin: 120 units inside", 400.0f, 700.0f, true, 820.0 - 400.0 * u, 570.0},
      {"zoomed out to fit both", 400.0f, 1000.0f, false, (1040.0 + 280.0) / 2.0, 760.0 / (800.0 * u) * 570.0},
      {"at most 730, the focus 120 units inside its edge", 400.0f, 1300.0f, false, 400.0 + 400.0 * uFar - 120.0,
       730.0},
      {"the mirror image", 1200.0f, 500.0f, false, 1200.0 - (400.0 * uFar - 120.0), 730.0},
  };
  for (const Case& c : cases) {
    // Init puts the centre back at 400, from which the dead zone is measured; otherwise a case
    // would start where the last one ended.
    camera.Init(nullptr, true);
    camera.SetFocus({c.focus, 0.0f}, 0, true, c.second, c.wide);
    camera.Update();
    EXPECT_NEAR(camera.m_Work.fCentreX, c.centre, 0.05) << c.what;
    EXPECT_NEAR(camera.m_Work.fDistance, c.distance, 0.05) << c.what;
  }
}

TEST_F(FollowingCamera, NeverShowsBeyondTheBattleArea) {
  const double u = UnitsPerPixel(570.0);
  // These two mirror each other in the 1600-wide area. Following alone would bring the centre to
  // about 79 for 40, but the view's left edge meets 0 at 314.8.
  for (const float focus : {40.0f, 1560.0f}) {
    camera.Init(nullptr, true);
    for (int i = 0; i < 200; ++i) {
      camera.SetFocus({focus, 0.0f}, 0, false, 0.0f, false);
      camera.Update();
      ASSERT_GE(camera.GetOutput().fCentreX, 400.0 * u - 0.05) << focus << " frame " << i;
      ASSERT_LE(camera.GetOutput().fCentreX, 1600.0 - 400.0 * u + 0.05) << focus << " frame " << i;
    }
    // Reaching the limit shows that the camera did travel there, which the bounds in the loop
    // alone would not.
    EXPECT_NEAR(camera.GetOutput().fCentreX, focus < 800.0f ? 400.0 * u : 1600.0 - 400.0 * u, 0.05);
  }
}

TEST_F(FollowingCamera, BeforeAnyFocusTheOpeningPanEndsByTheDefaultCentre) {
  // The battle scene reports the own fighter only once it takes input; the
  // pan from 1200 must not carry on to the area's left edge meanwhile.
  camera.SetStart(400.0f, 1200.0f);
  // The pan takes 61 of these frames; the rest let the following settle.
  for (int i = 0; i < 120; ++i) camera.Update();
  EXPECT_EQ(camera.GetMode(), 0);
  // With the default focus at 400, the centre rests at about 439.4, which puts that focus on the
  // dead zone's left edge, not in the middle of the view.
  EXPECT_NEAR(camera.GetOutput().fCentreX, 400.0 + 50.0 * UnitsPerPixel(570.0), 0.05);
}

}  // namespace
