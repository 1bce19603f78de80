// The point and rectangle helpers, and the disaster table.
#include <gtest/gtest.h>

#include "CFloorColorTable.h"
#include "PointHelpers.h"
#include "RectF.h"

namespace {

// Checks the float and integer rectangle helpers, the point comparisons, and the filling and
// resetting of the disaster table. The rectangle unions, intersections and table rows are listed
// as local cases and run through a loop that prints values on a mismatch. Float rectangles are
// compared field by field with no tolerance, which works because the inputs are small whole
// numbers that a float holds exactly.
bool Same(const t_RectF& a, const t_RectF& b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

TEST(GeomHelpersTest, FloatRectangles) {
  EXPECT_FALSE(FloatRectIsEmpty({3, 4, 0, 5})) << "only both sizes 0 make it empty";
  EXPECT_TRUE(FloatRectIsEmpty({3, 4, 0, 0}));

  // The width -4 reaches left from 10 to 6, so the normalised rectangle starts at 6 with width 4;
  // the height is already positive and stays.
  t_RectF r{10, 10, -4, 6};
  FloatRectNormalize(&r);
  EXPECT_TRUE(Same(r, {6, 10, 4, 6}));
  r = {10, 10, 4, -6};
  FloatRectNormalize(&r);
  EXPECT_TRUE(Same(r, {10, 4, 4, 6}));

  struct UnionCase {
    t_RectF a, b, result;
  } unions[] = {
      {{0, 0, 0, 0}, {2, 3, -1, 4}, {2, 3, -1, 4}},  // a lone rectangle is not normalised
      {{2, 3, -1, 4}, {5, 5, 0, 0}, {2, 3, -1, 4}},
      {{0, 0, 1, 1}, {2, 3, -1, 4}, {0, 0, 2, 7}},  // negative sizes count from both edges
      {{1, 1, 0, 0}, {5, 5, 0, 0}, {0, 0, 0, 0}},
      {{0, 0, 2, 2}, {4, -1, 1, 1}, {0, -1, 5, 3}},
  };
  for (const UnionCase& c : unions) {
    // Starts from 9s so that a call that leaves the result unwritten fails, also where two empty
    // operands must give all zeros.
    t_RectF out{9, 9, 9, 9};
    FloatRectUnion(c.a, c.b, &out);
    EXPECT_TRUE(Same(out, c.result)) << out.left << "," << out.top << "," << out.width << "," << out.height;
  }
  t_RectF grown{0, 0, 1, 1};
  FloatRectUnion(grown, {2, 3, -1, 4}, &grown);
  EXPECT_TRUE(Same(grown, {0, 0, 2, 7})) << "the result may be an operand";

  struct IntersectCase {
    t_RectF a, b;
    bool meets;
    t_RectF result;
  } intersections[] = {
      {{0, 0, 10, 10}, {10, 0, 5, 5}, false, {}},  // touching edges do not overlap
      {{0, 0, 10, 10}, {5, 5, 10, 10}, true, {5, 5, 5, 5}},
      {{0, 0, 10, 10}, {2, 3, 0, 0}, false, {}},
      {{0, 0, 10, 10}, {-5, 2, 8, 3}, true, {0, 2, 3, 3}},
  };
  for (const IntersectCase& c : intersections) {
    // A miss must clear the result: the 9s have to become zeros, not just the return value false.
    t_RectF out{9, 9, 9, 9};
    EXPECT_EQ(FloatRectIntersect(c.a, c.b, &out), c.meets);
    EXPECT_TRUE(Same(out, c.result)) << out.left << "," << out.top << "," << out.width << "," << out.height;
  }
}

TEST(GeomHelpersTest, PointsAndIntegerRectangles) {
  EXPECT_TRUE(IsSamePos2D({1.5f, 2.0f}, {1.5f, 2.0f}));
  // A difference of 0.0001 already makes two positions differ.
  EXPECT_FALSE(IsSamePos2D({1.5f, 2.0f}, {1.5f, 2.0001f}));
  EXPECT_TRUE(IntPointEqual({3, 4}, {3, 4}));
  EXPECT_FALSE(IntPointEqual({3, 4}, {3, 5}));
  EXPECT_TRUE(IntPointNotEqual({3, 4}, {2, 4}));
  EXPECT_FALSE(IntPointNotEqual({3, 4}, {3, 4}));
  // The right and bottom edges are position plus size: 5 + 10 = 15 and 6 + 20 = 26.
  const qvk::CNRect rc = MakeRectFromPosSize({5, 6}, {10, 20});
  EXPECT_EQ(rc.left, 5);
  EXPECT_EQ(rc.top, 6);
  EXPECT_EQ(rc.right, 15);
  EXPECT_EQ(rc.bottom, 26);
  const RECT square{0, 0, 8, 8};
  EXPECT_TRUE(IntRectContainsPoint(square, 0, 0));
  EXPECT_TRUE(IntRectContainsPoint(square, 7, 7));
  EXPECT_FALSE(IntRectContainsPoint(square, 8, 0)) << "right edge excluded";
  EXPECT_FALSE(IntRectContainsPoint(square, 0, 8));
  EXPECT_FALSE(IntRectContainsPoint(square, -1, 3));
}

TEST(DisasterTableTest, FillingLeavesExactlyTheFourRows) {
  // Row 9 is foreign and must vanish, while row 2 exists beforehand and must end up with the
  // table's own values.
  CFloorColorTable table;
  table.Set(9, {1, 2, 3, 4, 5});
  table.Set(2, {1, 2, 3, 4, 5});
  ASSERT_TRUE(FillDisasterTable(table));
  EXPECT_EQ(table.GetRowCount(), 4u);
  EXPECT_EQ(table.Find(9), nullptr);
  EXPECT_EQ(table.Find(4), nullptr);
  // number is the key for Find; message is compared with dwNumber, a field apart from that key.
  struct Row {
    uint32_t number, colorA, colorB, message;
  } rows[] = {{0, 0xFFFFFFFF, 0, 0},
              {1, 0xFF404080, 0x80000080, 3001},
              {2, 0xFF408040, 0x80008000, 3002},
              {3, 0xFF804040, 0x80800000, 3000}};
  for (const Row& r : rows) {
    const t_DisasterRow* row = table.Find(r.number);
    ASSERT_NE(row, nullptr) << r.number;
    EXPECT_EQ(row->dwColorA, r.colorA) << r.number;
    EXPECT_EQ(row->dwWord2, 0u);
    EXPECT_EQ(row->dwColorB, r.colorB) << r.number;
    EXPECT_EQ(row->dwEffectId, 0u);
    EXPECT_EQ(row->dwNumber, r.message) << r.number;
  }
  // Each field starts non-zero, so one that the reset skips shows up.
  t_DisasterRow row{1, 2, 3, 4, 5};
  ResetDisasterRow(row);
  EXPECT_EQ(row.dwColorA, 0xFFFFFFFFu);
  // The OR is 0 only if all four words are 0.
  EXPECT_EQ(row.dwWord2 | row.dwColorB | row.dwEffectId | row.dwNumber, 0u);
}

}  // namespace
