// Lattice regions and the search for an open point toward a blocked goal.
#include <gtest/gtest.h>

#include "CFieldMapData.h"
#include "LatticeMaps.h"

namespace {

using fieldtest::MakeLattice;

// Each character is a cell whose centre has even coordinates, twice its column and row; points
// with two odd coordinates are the corners between cells. Three columns thus span x from 0 to 4.
// The wall in row 1 separates labels 1 and 2, and a blocked centre reads 0x4000.
TEST(FieldRegionTest, AreasApartGetLabelsInTheOrderFound) {
  auto map = MakeLattice({"...", "###", "..."});
  EXPECT_EQ(map->GetRegion(0, 0), 1u);
  EXPECT_EQ(map->GetRegion(4, 0), 1u);
  EXPECT_EQ(map->GetRegion(1, 1), 1u) << "a corner above the wall";
  EXPECT_EQ(map->GetRegion(2, 2), 0x4000u);
  EXPECT_EQ(map->GetRegion(3, 3), 2u);
  EXPECT_EQ(map->GetRegion(4, 4), 2u);
  EXPECT_EQ(map->GetRegion(5, 1), 0xFFFFu) << "off the lattice";
  EXPECT_EQ(map->GetRegion(1, 0), 0xFFFFu) << "mixed parity";
  EXPECT_EQ(CFieldMapData().GetRegion(0, 0), 0xFFFFu) << "before a build";
}

// Corners (1, 1) and (3, 1) both touch the two blocked centres (2, 0) and (2, 2), yet only the
// first is closed, so the number of blocked centres alone does not decide.
TEST(FieldRegionTest, ACornerBesideTwoBlockedCentresIsClosed) {
  auto map = MakeLattice({".#.", ".#."});
  EXPECT_FALSE(map->IsBlocked(1, 1)) << "two of its four centres are blocked";
  EXPECT_EQ(map->GetRegion(1, 1), 0x4000u);
  EXPECT_EQ(map->GetRegion(3, 1), map->GetRegion(4, 0)) << "the next corner joins the right side";
  EXPECT_NE(map->GetRegion(0, 0), map->GetRegion(4, 0));
}

// Start, goal and the expected point are lattice coordinates, not cells.
struct OpenPointCase {
  const char* why;
  std::vector<std::string> rows;
  POINT start, goal, found;
};

// With the goal (8, 2) on a blocked cell, the walk back along the row skips (7, 2) for its mixed
// parity and takes (6, 2), or (4, 2) if that cell is blocked too. In the neighbours case (0, 2) is
// blocked, and (2, 4) wins although cell (2, 1) is open as well, which pins the order.
const OpenPointCase kOpenPoints[] = {
    {"a blocked start", {"#....", ".....", "....."}, {0, 0}, {8, 2}, {0, 0}},
    {"start and goal alike", {".....", "....."}, {2, 2}, {2, 2}, {2, 2}},
    {"along the row, next to the goal", {".....", "....#", "....."}, {2, 2}, {8, 2}, {6, 2}},
    {"along the row, two steps back", {".....", "...##", "....."}, {2, 2}, {8, 2}, {4, 2}},
    {"along the column", {"..", "..", "#.", "#."}, {0, 0}, {0, 6}, {0, 2}},
    // (6, 4) - k (0.832, 0.555): (5, 3) blocked, then (4, 2).
    {"along the diagonal", {"....", "...#", "..##"}, {0, 0}, {6, 4}, {4, 2}},
    // (4, 2) blocked too; (3, 2) and (2, 1) have mixed parity; then (1, 1).
    {"mixed parity skipped", {"....", "..##", "..##"}, {0, 0}, {6, 4}, {1, 1}},
    // Nothing on the way: the goal's neighbours, (-2, 0) before (0, +2).
    {"the goal's neighbours in order", {"...", "##.", "..."}, {4, 4}, {2, 2}, {2, 4}},
    {"another region only", {".#."}, {0, 0}, {4, 0}, {4, 0}},
    // The walk comes onto the lattice near the start's row.
    {"a goal far off the lattice", {"...", "..."}, {0, 0}, {4000000, 2}, {4, 0}},
};

TEST(FieldRegionTest, TheOpenPointSearchWalksBackFromTheGoal) {
  for (const OpenPointCase& c : kOpenPoints) {
    auto map = MakeLattice(c.rows);
    const POINT found = map->FindOpenPointToward(c.start, c.goal);
    EXPECT_EQ(found.x, c.found.x) << c.why;
    EXPECT_EQ(found.y, c.found.y) << c.why;
  }
}

}  // namespace
