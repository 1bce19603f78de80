// The map build: which layer the drawing starts its objects at, how chunks,
// tiles and object parts block, open and shade cells, the scrolling layers,
// and the client field map's load states.
#include <gtest/gtest.h>

#include <layer/clock.h>

#include "AssertRecorder.h"
#include "CFieldMapCl.h"
#include "CFieldMapData.h"
#include "FieldMapFiles.h"

namespace {

using namespace zorvtest;

class FieldMapBuildTest : public ::testing::Test, protected FieldMapFolder {
 protected:
  // Builds a map of the layers (as types with flags) on a 2 x 1 grid.
  CFieldMapData& BuildLayers(const std::vector<std::pair<uint32_t, uint32_t>>& layers) {
    MapdFile mapd;
    mapd.gridWidth = 2;
    mapd.gridHeight = 1;
    for (auto [type, flags] : layers) {
      mapd.layers.push_back(MapdGridBlock(type, 2, 1, -1));
      mapd.layers.back().flags = flags;
    }
    const std::string stem = "map/layers" + std::to_string(m_nMaps++);
    Write(stem, mapd, {});
    EXPECT_EQ(LoadAndBuild(m_Map, stem), 1);
    return *m_Map.GetMapData();
  }

  CFieldMapCl m_Map;
  int m_nMaps = 0;
};

TEST_F(FieldMapBuildTest, ObjectLayerPositionAndMarks) {
  struct Case {
    std::vector<std::pair<uint32_t, uint32_t>> layers;
    int32_t position, mark2, mark4;
  } cases[] = {
      {{{1, 2}, {0, 2}}, 0, -1, -1},                // the first layer holds objects
      {{}, 0, -1, -1},                              // no layers
      {{{0, 0}, {3, 0}, {0, 0}, {1, 0}}, 3, 2, 2},  // no marks: the last layer before the objects
      {{{0, 2}, {0, 4}, {0, 6}, {0, 0}}, 4, 2, 2},  // no object layer: every layer counts
      {{{0, 4}, {0, 2}, {1, 0}, {0, 6}}, 2, 1, 0},  // marks behind the object layer do not count
  };
  for (const Case& c : cases) {
    const CFieldMapData& data = BuildLayers(c.layers);
    EXPECT_EQ(data.GetObjectLayerPos(), c.position) << c.layers.size();
    EXPECT_EQ(data.GetLastMark2Layer(), c.mark2) << c.layers.size();
    EXPECT_EQ(data.GetLastMark4Layer(), c.mark4) << c.layers.size();
  }
}

// A 6 x 2 grid. Tiles: 0 plain, 1 blocking. Objects: 0 at (1, 0), a base
// part over (0, 0) that opens and (1, 0) with both bits; 1 at (4, 1), an
// overlay part shading 0x0104 and a base part without a tile; 2 at (0, 1), a
// base part anchored 2 columns right, so that only its last column lies on
// the map.
TEST_F(FieldMapBuildTest, CellsAreBlockedOpenedAndShadedByTheirSources) {
  MapdFile mapd;
  mapd.gridWidth = 6;
  mapd.gridHeight = 2;
  mapd.layers = {{0, 0, 6, 2, 0, 0, {0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0}},
                 {1, 0, 6, 2, 0, 0, {-1, 0, -1, -1, -1, 3, 2, -1, -1, -1, 1, -1}}};
  mapd.chunks = {{2, 0, 6, 2, 0, 0, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}}};
  MapiFile mapi;
  mapi.bandWidth = 8;
  mapi.tiles = {{0}, {0, 0, 0, 0, -1, 1}};
  mapi.objects = {{0, 0, 2, 1, {{0, 2, 1, 1, 0, {{0, 2}, {0, 3}}}}},
                  {0, 0, 1, 1, {{1, 1, 1, 0, 0, {{0, 0, 0x0104}}}, {0, 1, 1, 0, 0, {{-1, 1}}}}},
                  {0, 0, 3, 1, {{0, 3, 1, 2, 0, {{0, 1}, {0, 1}, {0, 1}}}}}};
  Write("map/rules", mapd, mapi);
  CFieldMapCl map;
  ASSERT_EQ(LoadAndBuild(map, "map/rules"), 1);
  const CFieldMapData& data = *map.GetMapData();
  struct Case {
    int32_t cx, cy;
    bool blocked;
    const char* why;
  } cases[] = {{0, 0, false, "blocked by chunk 2, opened by a part cell"},
               {1, 0, false, "a part cell with both bits opens"},
               {2, 0, true, "a blocking tile"},
               {3, 0, false, "a tile index one past the table"},
               {4, 1, false, "a part cell without a tile"},
               {0, 1, true, "the one column of object 2 on the map"},
               {5, 1, true, "chunk 2"}};
  for (const Case& c : cases) EXPECT_EQ(data.IsBlocked(2 * c.cx, 2 * c.cy), c.blocked) << c.why;
  EXPECT_EQ(data.GetLayer(0)->GetCell(3, 0), -1);
  EXPECT_EQ(data.GetLayer(0)->GetCell(2, 0), 1);
  EXPECT_EQ(data.GetLayer(1)->GetCell(1, 0), 0);
  EXPECT_EQ(data.GetLayer(1)->GetCell(4, 1), 1);
  EXPECT_EQ(data.GetLayer(1)->GetCell(0, 1), 2);
  EXPECT_EQ(data.GetLayer(1)->GetCell(5, 0), -1) << "an object index one past the table";
  // The shade word 0x0104 is merged whole; its bit 2 is the right band.
  EXPECT_TRUE(data.IsShadedAt({4 * 64 + 60, 48}));
  EXPECT_FALSE(data.IsShadedAt({4 * 64 + 30, 48}));
  EXPECT_FALSE(data.IsShadedAt({4 * 64 + 2, 48}));
}

// The test clock for a test's life.
struct TestClock {
  TestClock() { layer::UseTestClock(true); }
  ~TestClock() { layer::UseTestClock(false); }
};

TEST_F(FieldMapBuildTest, ScrollingLayersMoveByTheirSpeed) {
  const TestClock clock;
  layer::SetTestClock(0xFFFFFF00);
  MapdFile mapd;
  mapd.gridWidth = 2;
  mapd.gridHeight = 1;
  mapd.layers = {{3, 0, 2, 1, 20.0f, -8.0f, {0, 0}}, {0, 0, 2, 1, 20.0f, -8.0f, {0, 0}}};
  MapiFile mapi;
  mapi.tiles = {{0}};
  Write("map/scroll", mapd, mapi);
  CFieldMapCl map;
  ASSERT_EQ(LoadAndBuild(map, "map/scroll"), 1);
  CFieldMapData& data = *map.GetMapData();
  const CFieldLayer& scrolling = *data.GetLayer(0);
  layer::AdvanceTestClock(100);
  data.UpdateLayerScroll();
  EXPECT_EQ(scrolling.m_fScrollX, 0.0f) << "the first update only starts the clock";
  layer::AdvanceTestClock(500);  // across the wrap of the millisecond clock
  data.UpdateLayerScroll();
  EXPECT_FLOAT_EQ(scrolling.m_fScrollX, 10.0f);
  EXPECT_FLOAT_EQ(scrolling.m_fScrollY, -4.0f);
  layer::AdvanceTestClock(250);
  data.UpdateLayerScroll();
  EXPECT_FLOAT_EQ(scrolling.m_fScrollX, 15.0f);
  EXPECT_FLOAT_EQ(scrolling.m_fScrollY, -6.0f);
  EXPECT_EQ(data.GetLayer(1)->m_fScrollX, 0.0f) << "a tile layer does not scroll";
}

TEST_F(FieldMapBuildTest, LoadStatesOfTheClientFieldMap) {
  CFieldMapCl map;
  EXPECT_FALSE(map.Build()) << "not ready";
  EXPECT_EQ(map.PollLoad(), 0) << "nothing loaded";
  MapdFile mapd;
  mapd.gridWidth = mapd.gridHeight = 1;
  Write("map/one", mapd, {});
  // A bank that cannot be opened fails the load at once.
  EXPECT_FALSE(map.Load(&shared, "map/one.mpd", "map/one.mpi", "", 7));
  EXPECT_TRUE(map.IsError());
  EXPECT_EQ(map.PollLoad(), -1);
  EXPECT_FALSE(map.Build());
  map.Clear();
  EXPECT_FALSE(map.IsError());
  EXPECT_EQ(map.GetMapData(), nullptr);
  ASSERT_TRUE(map.Load(&shared, "map/one.mpd", "map/one.mpi", "map/one.bnd", 7));
  EXPECT_EQ(map.GetOwner(), 7u);
  EXPECT_EQ(LoadAndBuild(map, "map/one"), 1);
  EXPECT_TRUE(map.IsBuilt());
  // A missing map data file cannot be requested: an error that stays until the next load.
  testsupport::ExpectAssert("map/none.mpd");
  EXPECT_FALSE(map.Load(&shared, "map/none.mpd", "map/one.mpi", "map/one.bnd", 0));
  EXPECT_EQ(map.PollLoad(), -1);
  EXPECT_TRUE(map.IsError());
  EXPECT_TRUE(map.IsError());
}

}  // namespace
