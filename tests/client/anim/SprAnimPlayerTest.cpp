#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AnmdWriter.h"
#include "CSprAnimMap.h"
#include "CSprAnimPlayer.h"
#include "CSprAnimTime.h"
#include "DataFolder.h"
#include "LogCapture.h"

namespace {

using namespace zorvtest;

// Updates by dt from a fresh clock: which updates (1-based) ended, and the
// loop time after the last.
struct TimeCase {
  int32_t loopCount, length, dt, updates;
  std::vector<int> ended;
  int32_t lastLoopTime;
};

TEST(SprAnimTime, LoopRules) {
  const TimeCase cases[] = {
      {3, 10, 4, 9, {8}, 4},    // passes end on the 3rd, 5th and 8th update; only the last reports
      {1, 10, 4, 4, {3}, 14},   // one pass: later updates keep the loop time growing
      {-1, 10, 4, 6, {}, 4},    // for ever: never ends
      {-2, 10, 4, 5, {}, 10},   // hold: the loop time stays at the length
      {2, 10, -4, 6, {3}, 8},   // backwards: -4 → 6, 2, -2 ends at 10; then 6, 2, -2 → 8
      {-2, 10, -4, 3, {}, 0},   // backwards hold at 0
      {1, 0, 1, 2, {1, 2}, 2},  // length 0 always ends
  };
  for (const TimeCase& t : cases) {
    CSprAnimTime time;
    time.SetLoop(t.loopCount);
    time.m_nLength = t.length;
    std::vector<int> ended;
    for (int i = 1; i <= t.updates; ++i)
      if (time.Update(t.dt)) ended.push_back(i);
    EXPECT_EQ(ended, t.ended) << "loop count " << t.loopCount << " dt " << t.dt;
    EXPECT_EQ(time.m_nLoopTime, t.lastLoopTime) << "loop count " << t.loopCount << " dt " << t.dt;
  }
  CSprAnimTime time;
  EXPECT_EQ(time.SetLoop(0), 1);
  time.m_nPlayTime = 0x7FFFFFFE;
  time.Update(3);
  EXPECT_EQ(time.m_nPlayTime, 1) << "the play time wraps within 31 bits";
}

class SprAnimPlayerTest : public ::testing::Test, protected DataFolder {
 protected:
  void SetUp() override { map.Init(fileSys.get(), nullptr, true, nullptr); }
  CSprAnimData* Load(const std::string& name, const std::string& bytes) {
    folder.Write("data/" + name, bytes);
    CSprAnimData* data = nullptr;
    map.Get(&data, name.c_str(), nullptr, true);
    if (data) held.push_back(data);
    return data;
  }
  void TearDown() override {
    player.Reset();
    for (CSprAnimData* data : held) data->Release();
  }
  // Collects at the time into a fresh list.
  CSprHitRegionList Collect(int32_t time, uint32_t mask = 7, uint32_t flags = 0, float sx = 1.0f) {
    CSprHitRegionList list;
    player.SetTime(time);
    EXPECT_EQ(player.CheckLoaded(), 1);
    player.CollectHits(list, mask, 100, 50, 0, sx, 1.0f, flags);
    return list;
  }

  CSprAnimMap map;
  CSprAnimPlayer player;
  std::vector<CSprAnimData*> held;
};

// Cell 0: a 16x8 image part at (2, 0) and a hit box; cell 1 (offset (5, 5)):
// a 4x4 image part at the origin. Keys: cell 0 at (10, 20) from 0, cell 1 at
// (0, 0) from 10, over 20.
std::string TwoCells() {
  return BuildAnmdImage({{0, 0, {AnmdImagePart(2, 0, 0, 0, 16, 8, 0), AnmdHitPart(1, -4, -4, 8, 8)}},
                         {5, 5, {AnmdImagePart(0, 0, 0, 0, 4, 4, 0)}}},
                        {{20, {{20, {{0, 0, 10, 20}, {10, 1, 0, 0}}}}}});
}

TEST_F(SprAnimPlayerTest, RegionsOfTheFrameAtThePlayTime) {
  player.SetData(Load("a.amd", TwoCells()));
  CSprHitRegionList list = Collect(3);
  ASSERT_EQ(list.GetRegions().size(), 2u);
  // Image: position (100, 50) + key (10, 20) + part (2, 0) - half of 16x8.
  const t_RectF image{100 + 10 + 2 - 8, 50 + 20 + 0 - 4, 16, 8};
  const t_RectF* got = list.GetRegions()[0].GetRect();
  ASSERT_NE(got, nullptr);
  EXPECT_FLOAT_EQ(got->left, image.left);
  EXPECT_FLOAT_EQ(got->top, image.top);
  EXPECT_FLOAT_EQ(got->width, 16);
  EXPECT_FLOAT_EQ(got->height, 8);
  EXPECT_EQ(list.GetRegions()[1].GetKind(), 1);
  EXPECT_FLOAT_EQ(list.GetBounds(1)->left, 100 + 10 - 4);
  EXPECT_EQ(player.GetTime().m_nLength, 20);

  // Edges: left and top inside, right and bottom outside.
  const float right = image.left + image.width, bottom = image.top + image.height;
  EXPECT_TRUE(list.HitTest(4, image.left, image.top));
  EXPECT_FALSE(list.HitTest(4, right, image.top));
  EXPECT_FALSE(list.HitTest(4, image.left, bottom));
  EXPECT_TRUE(list.HitTest(4, right - 0.01f, bottom - 0.01f));
  EXPECT_FALSE(list.HitTest(0, image.left, image.top)) << "an empty mask never hits";
  EXPECT_TRUE(list.HitTest(1, 110, 70));
  EXPECT_FALSE(list.HitTest(2, 110, 70));

  list = Collect(12, 4);
  ASSERT_EQ(list.GetRegions().size(), 1u) << "cell 1 from time 10, hit boxes masked out";
  EXPECT_FLOAT_EQ(list.GetRegions()[0].GetRect()->left, 100 + 5 - 2);
  EXPECT_FLOAT_EQ(list.GetRegions()[0].GetRect()->top, 50 + 5 - 2);
}

TEST_F(SprAnimPlayerTest, RotatedAndMirroredFramesGiveTheirBoundingBoxes) {
  const float quarter = static_cast<float>(M_PI / 2);
  player.SetData(
      Load("r.amd", BuildAnmdImage({{0, 0, {AnmdImagePart(0, 0, 0, 0, 16, 8, 0, 0, 1.0f, quarter)}}},
                                   {{10, {{10, {{0, 0}}}}}})));
  CSprHitRegionList list = Collect(0);
  ASSERT_EQ(list.GetRegions().size(), 1u);
  const t_RectF* rect = list.GetRegions()[0].GetRect();
  ASSERT_NE(rect, nullptr) << "the quadrilateral became its bounding box";
  EXPECT_NEAR(rect->width, 8, 1e-4);
  EXPECT_NEAR(rect->height, 16, 1e-4);
  EXPECT_NEAR(rect->left, 100 - 4, 1e-4);
  EXPECT_TRUE(list.HitTest(4, 97, 43));
  EXPECT_FALSE(list.HitTest(4, 105, 50));

  player.Reset();
  player.SetData(Load("a.amd", TwoCells()));
  list = Collect(0, 4, 1);
  rect = list.GetRegions()[0].GetRect();
  // Mirrored about the position: the part's x and the key's x change sign.
  EXPECT_FLOAT_EQ(rect->left, 100 - 10 - 2 - 8);
  EXPECT_FLOAT_EQ(rect->width, 16);
  EXPECT_TRUE(list.HitTest(4, 100 - 10 - 2, 50 + 20));
}

TEST_F(SprAnimPlayerTest, QuadrilateralsContainThePointsInside) {
  CSprHitRegionList list;
  const float c = std::cos(0.5f), s = std::sin(0.5f);
  auto at = [&](float x, float y) { return qvk::CNVec2{x * c - y * s, x * s + y * c}; };
  list.AddQuad(4, {at(0, 0), at(0, 10), at(10, 0), at(10, 10)});
  const qvk::CNVec2 inside = at(5, 5), outside = at(11, 5), corner = at(0.5f, 0.5f);
  EXPECT_TRUE(list.HitTest(4, inside.x, inside.y));
  EXPECT_TRUE(list.HitTest(4, corner.x, corner.y));
  EXPECT_FALSE(list.HitTest(4, outside.x, outside.y));
  const qvk::CNVec2 inBoxOnly = at(-0.5f, 2);
  EXPECT_FALSE(list.HitTest(4, inBoxOnly.x, inBoxOnly.y));
}

TEST_F(SprAnimPlayerTest, HitKeysGiveTheHitValueAndTheLowestFacingBit) {
  AnmdTrack hits{20, {{0, 0, 0, 0, 7, 0b0110}, {10, 0, 0, 0, -3, 0}}, 0, 0, false, 1};
  player.SetData(Load("h.amd", BuildAnmdImage({{0, 0, {AnmdHitPart(2, 0, 0, 4, 4)}}}, {{20, {hits}}})));
  CSprHitRegionList list = Collect(0);
  EXPECT_EQ(list.m_nHitValue, 7);
  EXPECT_EQ(list.m_nFacing, 1);
  list.Reset();
  EXPECT_EQ(list.m_nFacing, -1);
  player.SetTime(15);
  player.CollectHits(list, 7, 0, 0, 0, 1, 1, 0);
  EXPECT_EQ(list.m_nHitValue, -3);
  EXPECT_EQ(list.m_nFacing, -1) << "no facing bit";
  EXPECT_TRUE(list.HitTest(2, 0, 0));
}

// Nested cells come from other layers; data that nests itself ends.
TEST_F(SprAnimPlayerTest, NestedCellsAndSelfNestingData) {
  player.SetData(Load(
      "n.amd", BuildAnmdImage({{0, 0, {AnmdNestPart(30, 0, 0, 0, 0, 0, 0)}}}, {{10, {{10, {{0, 0}}}}}})));
  player.SetLayerData(0, Load("a.amd", TwoCells()));
  CSprHitRegionList list = Collect(0, 4);
  ASSERT_EQ(list.GetRegions().size(), 1u);
  EXPECT_FLOAT_EQ(list.GetRegions()[0].GetRect()->left, 100 + 30 + 2 - 8);
  player.ClearLayer(0);
  list = Collect(0, 4);
  EXPECT_TRUE(list.GetRegions().empty()) << "the layer is gone";

  player.Reset();
  player.SetData(Load(
      "self.amd", BuildAnmdImage({{0, 0, {AnmdAnimPart(1, 0, 0, true), AnmdImagePart(0, 0, 0, 0, 2, 2, 0)}}},
                                 {{10, {{10, {{0, 0}}}}}})));
  list = Collect(0, 4);
  EXPECT_EQ(list.GetRegions().size(), 128u) << "one image per level up to the depth limit";
}

// A cell that shows its own animation twice fans out 2^127 times within the
// depth limit: the collection is refused after its budget of parts, with the
// list empty and one log line for the player.
TEST_F(SprAnimPlayerTest, FanOutIsRefusedAfterItsBudget) {
  LogCapture log(folder.Path());
  player.SetData(
      Load("fan.amd", BuildAnmdImage({{0,
                                       0,
                                       {AnmdImagePart(0, 0, 0, 0, 2, 2, 0), AnmdAnimPart(0, 0, 0, true),
                                        AnmdAnimPart(0, 0, 0, true)}}},
                                     {{10, {{10, {{0, 0}}}}}})));
  EXPECT_TRUE(Collect(0, 4).GetRegions().empty());
  EXPECT_TRUE(Collect(0, 4).GetRegions().empty());
  const std::string text = log.Text();
  const std::string line = "Sprite animation fan.amd: hit collection refused after 16384 parts";
  EXPECT_NE(text.find(line), std::string::npos) << text;
  EXPECT_EQ(text.find(line), text.rfind(line)) << "once for the player";
}

TEST_F(SprAnimPlayerTest, LoadingStates) {
  EXPECT_EQ(player.CheckLoaded(), 1) << "nothing to load";
  player.SetData(Load("bad.amd", "ANMX" + TwoCells().substr(4)));
  EXPECT_EQ(player.CheckLoaded(), -1);
  player.Reset();
  CSprAnimMap queued;
  queued.Init(fileSys.get(), nullptr, false, nullptr);
  CSprAnimData* data = nullptr;
  folder.Write("data/q.amd", TwoCells());
  queued.Get(&data, "q.amd", nullptr, true);
  ASSERT_NE(data, nullptr);
  player.SetData(data);
  EXPECT_EQ(player.CheckLoaded(), 0);
  fileSys->WaitAll(true);
  EXPECT_EQ(player.CheckLoaded(), 1);
  player.Reset();
  data->Release();
}

}  // namespace
