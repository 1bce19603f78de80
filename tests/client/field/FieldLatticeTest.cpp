// The grid geometry and the route lattice: conversions between world
// positions, cells and lattice points, node storage, node attributes and the
// steps they allow, server changes to them, and the geometry tests.
#include <gtest/gtest.h>

#include <vector>

#include "CFieldGridGeom.h"
#include "CFieldMapData.h"
#include "LatticeMaps.h"

namespace {

using fieldtest::MakeLattice;

struct WorldCase {
  float x, y;
  LONG lx, ly;
};

// Cells of 64 x 32: halves 32 and 16, slope 0.5.
TEST(FieldGeometryTest, WorldPositionsFallIntoTheirDiamonds) {
  const WorldCase cases[] = {
      {100.0f, 40.0f, 2, 2},   // local (36, 8): inside the cell's diamond
      {70.0f, 34.0f, 1, 1},    // local (6, 2): top-left triangle
      {127.0f, 63.0f, 3, 3},   // local (63, 31): bottom-right triangle
      {64.0f, 48.0f, 1, 3},    // local (0, 16): the left corner goes to the lower neighbour
      {96.0f, 32.0f, 2, 2},    // the top corner stays in the cell's own diamond
      {127.0f, 48.0f, 2, 2},   // local (63, 16): just inside the right corner
      {104.0f, 33.0f, 3, 1},   // local (40, 1): top-right triangle
      {0.0f, 0.0f, -1, -1},    // no range check
      {-10.0f, 5.0f, -1, -1},  // truncation toward zero keeps cell 0
  };
  auto map = MakeLattice({"...."});
  CFieldGridGeom geom;
  geom.Init(64, 32, {500.0f, 300.0f}, 2.0f, {0, 0, 800, 600}, {400, 300});
  for (const WorldCase& c : cases) {
    const POINT a = map->WorldToLattice({c.x, c.y}), b = geom.WorldToLattice({c.x, c.y});
    EXPECT_EQ(a.x, c.lx) << c.x << "," << c.y;
    EXPECT_EQ(a.y, c.ly) << c.x << "," << c.y;
    EXPECT_EQ(b.x, c.lx) << "the standalone geometry ignores camera and scale";
    EXPECT_EQ(b.y, c.ly);
  }
  EXPECT_EQ(map->CornerCode(0, 16), 2);
  EXPECT_EQ(map->CornerCode(6, 2), 1);
  EXPECT_EQ(map->CornerCode(40, 1), 3);
  EXPECT_EQ(map->CornerCode(63, 31), 4);
  EXPECT_EQ(map->CornerCode(36, 8), 0);
  EXPECT_EQ(geom.CornerCode(63, 31), 4);
}

TEST(FieldGeometryTest, LatticePointsGoBackToCentresAndCorners) {
  auto map = MakeLattice({"...."});
  struct Case {
    LONG lx, ly;
    float x, y, left, top;
  } cases[] = {{2, 2, 96, 48, 64, 32}, {1, 1, 64, 32, 32, 16}, {0, 0, 32, 16, 0, 0}, {3, 1, 128, 32, 96, 16}};
  CFieldGridGeom geom;
  geom.Init(64, 32, {}, 1.0f, {0, 0, 800, 600}, {400, 300});
  for (const Case& c : cases) {
    const qvk::CNVec2 centre = map->LatticeToWorld({c.lx, c.ly}),
                      box = map->LatticeToWorldTopLeft({c.lx, c.ly});
    EXPECT_EQ(centre.x, c.x) << c.lx << "," << c.ly;
    EXPECT_EQ(centre.y, c.y) << c.lx << "," << c.ly;
    EXPECT_EQ(box.x, c.left);
    EXPECT_EQ(box.y, c.top);
    EXPECT_EQ(geom.LatticeToWorld({c.lx, c.ly}).x, c.x);
    const POINT back = map->WorldToLattice(centre);
    EXPECT_EQ(back.x, c.lx) << "a centre converts back to its point";
    EXPECT_EQ(back.y, c.ly);
  }
  EXPECT_EQ(geom.m_fScaledCellWidth, 64.0f);
  EXPECT_EQ(geom.m_nViewWidth, 800);
  EXPECT_EQ(geom.m_Centre.y, 300.0f);
}

// A 3 x 2 grid: a 5 x 3 lattice, W slots per lattice row.
TEST(FieldLatticeTest, PointsHaveEqualParityInsideTheLattice) {
  auto map = MakeLattice({"...", "..."});
  EXPECT_EQ(map->GetLatticeWidth(), 5);
  EXPECT_EQ(map->GetLatticeHeight(), 3);
  struct Case {
    int32_t lx, ly, index;
  } cases[] = {{0, 0, 0},  {4, 0, 2},  {1, 1, 3},   {3, 1, 4},  {4, 2, 8},  {5, 1, -1},
               {3, 0, -1}, {4, 3, -1}, {-1, 1, -1}, {6, 0, -1}, {0, -2, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(map->IsLatticePoint(c.lx, c.ly), c.index >= 0) << c.lx << "," << c.ly;
    EXPECT_EQ(map->NodeIndex(c.lx, c.ly), c.index) << c.lx << "," << c.ly;
  }
  // Off the lattice every read is blocked and writes change nothing.
  EXPECT_EQ(map->GetNodeAttr(-1, 0), 1u);
  EXPECT_TRUE(map->IsBlocked(-1, 0));
  EXPECT_TRUE(map->IsBlocked(5, 1));
  EXPECT_EQ(map->GetNodeArea(-1, 0), 0u);
  map->SetNodeAttr(5, 1, 0);
  EXPECT_TRUE(map->IsBlocked(5, 1));
  EXPECT_FALSE(map->IsBlocked(3, 1));
}

// An open 3 x 3 map: the steps of its edge and inner nodes.
TEST(FieldLatticeTest, StepsStayInsideTheLatticeAtItsEdges) {
  auto map = MakeLattice({"...", "...", "..."});
  struct Case {
    int32_t lx, ly;
    RouteNodeAttr attr;
  } cases[] = {
      {0, 0, NODE_STEP_RIGHT | NODE_STEP_DOWN | NODE_STEP_DOWN_RIGHT},
      {4, 0, NODE_STEP_LEFT | NODE_STEP_DOWN | NODE_STEP_DOWN_LEFT},
      {4, 4, NODE_STEP_LEFT | NODE_STEP_UP | NODE_STEP_UP_LEFT},
      {2, 2, 0xFF00},
      {1, 1, 0xF000 | NODE_STEP_RIGHT | NODE_STEP_DOWN},
      {3, 3, 0xF000 | NODE_STEP_LEFT | NODE_STEP_UP},
  };
  for (const Case& c : cases) EXPECT_EQ(map->GetNodeAttr(c.lx, c.ly), c.attr) << c.lx << "," << c.ly;
}

TEST(FieldLatticeTest, ACornerIsBlockedByThreeOfItsFourCentres) {
  EXPECT_FALSE(MakeLattice({"#.", "#."})->IsBlocked(1, 1));
  EXPECT_FALSE(MakeLattice({"#.", ".#"})->IsBlocked(1, 1));
  EXPECT_TRUE(MakeLattice({"#.", "##"})->IsBlocked(1, 1));
  EXPECT_TRUE(MakeLattice({"##", "##"})->IsBlocked(1, 1));
  EXPECT_TRUE(MakeLattice({"#.", "##"})->IsBlocked(0, 0)) << "a blocked cell blocks its centre";
}

// Area bits 0-5 reach a corner when two cells across it share them.
TEST(FieldLatticeTest, CornersTakeAreaBitsAlongADiagonal) {
  CFieldMapData map;
  map.Init(2, 2, 64, 32, 0, 0, 0, -1, -1);
  const uint32_t areas[4] = {0x51, 0x02, 0x06, 0x41};  // (0, 0), (1, 0), (0, 1), (1, 1)
  for (int32_t i = 0; i < 4; ++i) map.GetCell(i % 2, i / 2)->dwArea = areas[i];
  map.FillLattice();
  EXPECT_EQ(map.GetNodeArea(1, 1), 0x03u)
      << "bit 0 on one diagonal, bit 1 on the other; bit 6 is not carried";
  EXPECT_EQ(map.GetNodeArea(0, 0), 0x51u) << "centres keep their cell's word";
  EXPECT_EQ(map.GetCellArea(1, 1), 0x41u);
  EXPECT_EQ(map.GetCellArea(2, 0), 0u);
}

TEST(FieldLatticeTest, AStraightStepNeedsADiagonalOnItsSide) {
  auto map = MakeLattice({"...", "...", "..."});
  map->SetNodeAttr(1, 1, NODE_BLOCKED);
  map->SetNodeAttr(1, 3, NODE_BLOCKED);
  map->RefreshNeighbourhood(1, 1);
  map->RefreshNeighbourhood(1, 3);
  EXPECT_FALSE(map->IsBlocked(0, 2));
  EXPECT_EQ(map->GetNodeAttr(2, 2),
            0xFF00u & ~RouteNodeAttr{NODE_STEP_LEFT | NODE_STEP_UP_LEFT | NODE_STEP_DOWN_LEFT});
  // A blocked node keeps its own step bits: searches never start there.
  EXPECT_EQ(map->GetNodeAttr(1, 1), NODE_BLOCKED | 0xF000u | NODE_STEP_RIGHT);
}

// Pairs {select, count}: slots 0 and 1 are set, the next 256 keep theirs
// (a count of 0), then one more is set.
TEST(FieldLatticeTest, NodeRunsSetTheSelectedSlots) {
  auto map = MakeLattice(std::vector<std::string>(10, std::string(20, '.')));
  const uint8_t runs[] = {1, 2, 0, 0, 1, 1};
  map->ApplyNodeRuns(runs, sizeof runs, NODE_DYNAMIC_BLOCKED);
  EXPECT_EQ(map->GetNodeAttr(0, 0) & NODE_BLOCKED_MASK, NODE_DYNAMIC_BLOCKED);
  EXPECT_EQ(map->GetNodeAttr(2, 0) & NODE_BLOCKED_MASK, NODE_DYNAMIC_BLOCKED);
  EXPECT_FALSE(map->IsBlocked(4, 0));
  EXPECT_FALSE(map->IsBlocked(34, 12)) << "slot 257";
  EXPECT_TRUE(map->IsBlocked(36, 12)) << "slot 258, row 12 column 18";
  EXPECT_FALSE(map->IsBlocked(38, 12));
  EXPECT_EQ(map->GetNodeAttr(1, 1) & (NODE_STEP_UP_LEFT | NODE_STEP_UP_RIGHT), 0u) << "neighbours refreshed";
  // Runs that end early leave the other slots as they are.
  const uint8_t shortRuns[] = {1};
  map->ApplyNodeRuns(shortRuns, sizeof shortRuns, NODE_BLOCKED);
  EXPECT_FALSE(map->IsBlocked(4, 0));
}

TEST(FieldLatticeTest, ResettingDynamicBlocksOpensTheirPoints) {
  auto map = MakeLattice({"...", "...", "..."});
  map->SetNodeAttr(2, 2, NODE_DYNAMIC_BLOCKED);
  map->RefreshNeighbourhood(2, 2);
  ASSERT_EQ(map->GetNodeAttr(0, 2) & NODE_STEP_RIGHT, 0u);
  map->m_DynamicBlocks[5] = {2u | 2u << 16};
  map->m_DynamicBlocks[6] = {3u | 2u << 16};  // mixed parity: no point
  map->m_DynamicBlocks2[1] = {0};
  map->m_DynamicBlockWords = {1, 2, 3};
  map->ResetDynamicBlocks();
  EXPECT_EQ(map->GetNodeAttr(2, 2), 0xFF00u);
  EXPECT_NE(map->GetNodeAttr(0, 2) & NODE_STEP_RIGHT, 0u);
  EXPECT_TRUE(map->m_DynamicBlocks.empty());
  EXPECT_TRUE(map->m_DynamicBlocks2.empty());
  EXPECT_TRUE(map->m_DynamicBlockWords.empty());
}

// Cell (1, 0) shades its right band; the band is 8 pixels wide.
TEST(FieldLatticeTest, ShadeFollowsTheBandUnderThePosition) {
  auto map = MakeLattice({"...."}, 8);
  map->GetCell(1, 0)->wShade = 0x0104;
  map->GetCell(2, 0)->wShade = 0x0003;
  struct Case {
    float x;
    bool shaded;
  } cases[] = {{64 + 60, true}, {64 + 56, true}, {64 + 55, false},  {64 + 2, false}, {60, false},
               {128 + 7, true}, {128 + 8, true}, {128 + 56, false}, {300, false},    {-1, false}};
  for (const Case& c : cases) EXPECT_EQ(map->IsShadedAt({c.x, 10.0f}), c.shaded) << c.x;
}

TEST(FieldLatticeTest, SegmentsHitTheDiamondsTheyCross) {
  auto map = MakeLattice({"...", ".#.", "..."});
  // The diamond of (2, 2): box (64, 32)-(128, 64), centre (96, 48).
  EXPECT_EQ(map->SegmentHitsNode({2, 2}, {96, 48}, {96, 48}), -1);
  EXPECT_EQ(map->SegmentHitsNode({3, 2}, {0, 0}, {1, 1}), -1);
  EXPECT_EQ(map->SegmentHitsNode({2, 2}, {96, 48}, {100, 50}), 1);
  EXPECT_EQ(map->SegmentHitsNode({2, 2}, {0, 48}, {200, 48}), 1);
  EXPECT_EQ(map->SegmentHitsNode({2, 2}, {64, 32}, {70, 33}), 0) << "inside the box, outside the diamond";
  EXPECT_EQ(map->SegmentHitsNode({2, 2}, {64, 20}, {128, 20}), 0) << "above the box";
  EXPECT_FALSE(map->IsLineClear({10, 10}, {10, 10}));
  EXPECT_FALSE(map->IsLineClear({10, 48}, {180, 48})) << "across the blocked centre";
  EXPECT_TRUE(map->IsLineClear({10, 10}, {180, 10})) << "along the top row";
  EXPECT_TRUE(map->IsLineClear({30, 80}, {34, 82})) << "inside one open diamond";
}

// A map of 640 x 480 pixels and a window of half sizes 200 x 150.
TEST(FieldLatticeTest, ClampedWindowsStayInsideTheMap) {
  auto map = MakeLattice(std::vector<std::string>(15, std::string(10, '.')));
  struct Case {
    float cx, minX, maxX;
  } cases[] = {{100, 0, 400}, {600, 400, 800}, {700, 440, 640}, {320, 120, 520}};
  for (const Case& c : cases) {
    qvk::CNVec2 min, max;
    map->GetClampedRect(&min, &max, {c.cx, 300}, 200, 150);
    EXPECT_EQ(min.x, c.minX) << c.cx;
    EXPECT_EQ(max.x, c.maxX) << c.cx;
    EXPECT_EQ(min.y, 150);
    EXPECT_EQ(max.y, 450);
  }
  qvk::CNVec2 min, max;
  map->GetClampedRect(&min, &max, {0, 0}, 400, 300);
  EXPECT_EQ(max.x, 640) << "a window wider than the map ends at its edge";
  EXPECT_EQ(max.y, 480);
}

TEST(FieldLatticeTest, TheViewCentreFollowsInsideTheMap) {
  auto small = MakeLattice(std::vector<std::string>(15, std::string(10, '.')));  // 640 x 480
  qvk::CNVec2 centre(-1, -1), pos(100.7f, 250.2f), screen, world;
  small->ClampViewCentre({0, 0, 800, 600}, &centre, &pos, 1.0f, &screen, &world);
  EXPECT_EQ(pos.x, 100.0f);
  EXPECT_EQ(centre.x, 400.0f);
  EXPECT_EQ(centre.y, 300.0f);
  EXPECT_EQ(screen.x, -300.0f);
  EXPECT_EQ(screen.y, -50.0f);
  EXPECT_EQ(world.x, -300.0f);
  EXPECT_EQ(world.y, 50.0f);

  // At zoom 2 a viewport of 800 x 604 has the halves 200 and 151, rounded up to 152.
  auto big = MakeLattice(std::vector<std::string>(63, std::string(32, '.')));  // 2048 x 2016
  centre = {-1, -1};
  pos = {1000, 1000};
  big->ClampViewCentre({0, 0, 800, 604}, &centre, &pos, 2.0f, &screen, &world);
  EXPECT_EQ(centre.x, -1.0f) << "left as the caller set it";
  EXPECT_EQ(screen.x, 0.0f);
  pos = {1900, 100};
  big->ClampViewCentre({0, 0, 800, 604}, &centre, &pos, 2.0f, &screen, &world);
  EXPECT_EQ(centre.x, 1848.0f);
  EXPECT_EQ(centre.y, 152.0f);
  EXPECT_EQ(screen.x, 104.0f);
  EXPECT_EQ(screen.y, -104.0f);
  EXPECT_EQ(world.x, 52.0f);
  EXPECT_EQ(world.y, 52.0f);
}

}  // namespace
