// The sample town built as a floor builds it: walls, gates, doors, water and
// rocks where the design puts them, one walkable region, shade under roofs
// and crowns, and a view set on it.
#include <gtest/gtest.h>

#include "CFieldMapCl.h"
#include "CFieldMapData.h"
#include "CFieldView.h"
#include "FieldMapFiles.h"
#include "SampleTown.h"

namespace {

using namespace zorvtest;
using L = SampleTownLayout;

class SampleTownTest : public ::testing::Test, protected FieldMapFolder {
 protected:
  void SetUp() override {
    WriteSampleTown(folder, "data");
    ASSERT_EQ(LoadAndBuild(town, "map/town"), 1);
  }
  const CFieldMapData& Data() const { return *town.GetMapData(); }
  bool CellBlocked(int32_t x, int32_t y) const { return Data().IsBlocked(2 * x, 2 * y); }

  CFieldMapCl town;
};

TEST_F(SampleTownTest, WallsWaterAndDoorsWhereTheyStand) {
  struct Case {
    int32_t x, y;
    bool blocked;
    const char* what;
  } cases[] = {
      {0, 0, true, "the wall's corner"}, {5, 0, true, "the north wall"},
      {12, 0, false, "the north gate"},  {12, 15, false, "the south gate"},
      {0, 8, false, "the west gate"},    {23, 8, false, "the east gate"},
      {23, 3, true, "the east wall"},    {12, 8, false, "the crossroads"},
      {4, 12, true, "the pond"},         {2, 11, true, "the pond's corner"},
      {7, 12, false, "the shore"},       {8, 10, true, "a rock"},
      {9, 3, true, "a tree's trunk"},    {9, 2, false, "under its crown"},
      {5, 6, false, "a house's door"},   {5, 4, false, "inside the house"},
      {3, 4, true, "the house's side"},  {5, 3, true, "its back wall"},
      {18, 13, false, "another door"},   {18, 10, true, "that house's back"},
  };
  for (const Case& c : cases) EXPECT_EQ(CellBlocked(c.x, c.y), c.blocked) << c.what;
  EXPECT_EQ(Data().GetCellArea(L::kRoadColumn, 3), 0x10u) << "road";
  EXPECT_EQ(Data().GetCellArea(4, 12), 0x20u) << "pond";
  EXPECT_EQ(Data().GetCellArea(7, 12), 0x01u) << "shore";
  EXPECT_EQ(Data().GetNodeArea(2 * 7, 2 * 12), 0x01u);
  ASSERT_NE(Data().FindGrid(1100), nullptr);
  EXPECT_EQ(Data().FindGrid(1100)->GetCell(4, 12), 1);
  EXPECT_EQ(Data().GetLayer(1)->m_fScrollSpeedX, 8.0f);
  EXPECT_EQ(Data().GetObjectLayerPos(), 2);
}

// Every open cell can be reached from the crossroads: doors lead into the
// houses, the gates through the wall.
TEST_F(SampleTownTest, OneWalkableRegion) {
  const uint32_t road = Data().GetRegion(2 * L::kRoadColumn, 2 * L::kRoadRow);
  ASSERT_EQ(road & 0xC000, 0u);
  int open = 0;
  for (int32_t y = 0; y < L::kHeight; ++y) {
    for (int32_t x = 0; x < L::kWidth; ++x) {
      if (CellBlocked(x, y)) continue;
      ++open;
      EXPECT_EQ(Data().GetRegion(2 * x, 2 * y), road) << x << "," << y;
    }
  }
  // 384 cells less the wall ring without its gates (72), the pond (20), two
  // rocks, three trunks and the walls of three houses (13 each).
  EXPECT_EQ(open, 248);
  // Sent into the pond from the crossroads, a walker stops at the shore.
  const POINT stop = Data().FindOpenPointToward({24, 16}, {8, 24});
  EXPECT_EQ(stop.x, 13);
  EXPECT_EQ(stop.y, 21);
}

TEST_F(SampleTownTest, RoofsAndCrownsShade) {
  // The crown of the tree at (9, 3) shades the middle band of (8..10, 1..2).
  EXPECT_TRUE(Data().IsShadedAt({9 * 64 + 32, 2 * 32 + 10}));
  EXPECT_FALSE(Data().IsShadedAt({9 * 64 + 4, 2 * 32 + 10})) << "its left band";
  // The roof of the house at (5, 6) shades every band of rows 2 and 3.
  EXPECT_TRUE(Data().IsShadedAt({5 * 64 + 4, 3 * 32 + 10}));
  EXPECT_TRUE(Data().IsShadedAt({3 * 64 + 60, 2 * 32 + 10}));
  EXPECT_FALSE(Data().IsShadedAt({12 * 64 + 32, 8 * 32 + 16})) << "the open road";
}

TEST_F(SampleTownTest, AViewOverTheCrossroads) {
  CFieldView view;
  SetFieldView(view, town, {12 * 64 + 32, 8 * 32 + 16}, 1.0f, {0, 0, 800, 600}, {400, 300}, 0xFFFFFFFF, 0);
  EXPECT_EQ(view.m_nCellWidth, 64);
  EXPECT_EQ(view.m_nCameraColumn, 12);
  EXPECT_EQ(view.m_nCameraRow, 8);
  // The visible cells {5, -2, 22, 25} clipped to the town.
  EXPECT_EQ(view.m_rcMapCells.left, 5);
  EXPECT_EQ(view.m_rcMapCells.top, 0);
  EXPECT_EQ(view.m_rcMapCells.right, 22);
  EXPECT_EQ(view.m_rcMapCells.bottom, L::kHeight);
}

}  // namespace
