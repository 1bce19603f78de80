/*
 * Checks the rectangle operations of CNRect with tables of cases: intersection, union, moving into
 * bounds, overlap and putting reversed edges in order. Each table row is copied into RECT values,
 * the operation runs, and both the return value and the resulting edges are compared where the
 * operation has both. The tables mainly pin down the borderline cases, such as touching edges,
 * empty or reversed operands and rectangles larger than their bounds.
 */
#include "Sys_CNRect.h"
#include "Sys_CustomAssert.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

struct R {
  LONG l, t, r, b;
};

std::string Str(const RECT& rc) {
  std::ostringstream text;
  text << "{" << rc.left << ", " << rc.top << ", " << rc.right << ", " << rc.bottom << "}";
  return text.str();
}

void ExpectRect(const qvk::CNRect& rc, R want) {
  EXPECT_EQ(rc.left, want.l);
  EXPECT_EQ(rc.top, want.t);
  EXPECT_EQ(rc.right, want.r);
  EXPECT_EQ(rc.bottom, want.b);
}

class RectTest : public ::testing::Test {
 protected:
  void SetUp() override { qvk::NSetAssertOptions(11); }
};

TEST_F(RectTest, Intersect) {
  // The overlap takes the larger left and top and the smaller right and bottom. For 0..10 and
  // 10..20 that gives left 10 and right 10: no width, so false, but the edges are still stored.
  struct Case {
    R a, b;
    bool result;
    R out;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 20, 20}, true, {5, 5, 10, 10}},
      {{5, 5, 20, 20}, {0, 0, 10, 10}, true, {5, 5, 10, 10}},
      {{0, 0, 10, 10}, {2, 3, 4, 5}, true, {2, 3, 4, 5}},
      // touching edges: false and the degenerate overlap
      {{0, 0, 10, 10}, {10, 0, 20, 10}, false, {10, 0, 10, 10}},
      {{0, 0, 10, 10}, {0, 10, 10, 20}, false, {0, 10, 10, 10}},
      // apart, or an empty operand: false and all zero
      {{0, 0, 10, 10}, {20, 20, 30, 30}, false, {0, 0, 0, 0}},
      {{0, 0, 10, 10}, {3, 3, 3, 8}, false, {0, 0, 0, 0}},
      {{-10, -10, -5, -5}, {-7, -20, 0, -6}, true, {-7, -10, -5, -6}},
  };
  for (const Case& c : cases) {
    // Starts with edges that match no expected result, so a false return that failed to write the
    // rectangle would show.
    qvk::CNRect rc(1, 2, 3, 4);
    const RECT a{c.a.l, c.a.t, c.a.r, c.a.b}, b{c.b.l, c.b.t, c.b.r, c.b.b};
    SCOPED_TRACE(::testing::Message() << Str(a) << " & " << Str(b));
    EXPECT_EQ(rc.IntersectRect(&a, &b), c.result);
    ExpectRect(rc, c.out);
  }
}

TEST_F(RectTest, Union) {
  // An empty operand is ignored, not merged, and reversed edges such as 3, 3, 1, 1 count as empty.
  // Only two empty operands give false and zeros.
  struct Case {
    R a, b;
    bool result;
    R out;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 20, 20}, true, {0, 0, 20, 20}},
      {{0, 0, 0, 10}, {5, 5, 20, 20}, true, {5, 5, 20, 20}},
      {{5, 5, 20, 20}, {3, 3, 1, 1}, true, {5, 5, 20, 20}},
      {{0, 0, 0, 0}, {7, 7, 7, 9}, false, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    qvk::CNRect rc(1, 2, 3, 4);
    const RECT a{c.a.l, c.a.t, c.a.r, c.a.b}, b{c.b.l, c.b.t, c.b.r, c.b.b};
    SCOPED_TRACE(::testing::Message() << Str(a) << " | " << Str(b));
    EXPECT_EQ(rc.UnionRect(&a, &b), c.result);
    ExpectRect(rc, c.out);
  }
}

TEST_F(RectTest, ClampInsideKeepsTheSizeAndFavoursTheFarEdgeWhenTooLarge) {
  const RECT bounds{0, 0, 20, 20};
  // The near edge is corrected first and the far edge last, so the far one wins: -5..25 moves to
  // 0..30 and then to -10..20, still 30 wide.
  struct Case {
    R in, out;
  } cases[] = {
      {{5, 5, 10, 10}, {5, 5, 10, 10}},  {{-3, -4, 2, 1}, {0, 0, 5, 5}}, {{18, 17, 28, 27}, {10, 10, 20, 20}},
      {{-5, 0, 25, 5}, {-10, 0, 20, 5}},  // 30 wide into 20: ends at the right edge
      {{0, -40, 5, 0}, {0, -20, 5, 20}},
  };
  for (const Case& c : cases) {
    qvk::CNRect rc(c.in.l, c.in.t, c.in.r, c.in.b);
    SCOPED_TRACE(::testing::Message() << Str(rc));
    rc.ClampInside(&bounds);
    ExpectRect(rc, c.out);
  }
}

TEST_F(RectTest, OverlapLooksForACornerOfTheOtherRectangle) {
  const qvk::CNRect small(5, 5, 10, 10);
  // A corner must lie strictly inside; one on an edge does not count. The answer therefore depends
  // on which rectangle is asked about which.
  struct Case {
    R other;
    bool result;
  } cases[] = {
      {{8, 8, 20, 20}, true},     // top-left corner inside
      {{0, 0, 6, 6}, true},       // bottom-right corner inside
      {{0, 0, 100, 100}, false},  // contains the small one: no corner inside
      {{10, 5, 20, 10}, false},   // touching on the right edge
      {{0, 0, 5, 5}, false},      // touching at a corner
      {{6, 0, 7, 100}, false},    // crosses it with no corner inside
  };
  for (const Case& c : cases) {
    const RECT other{c.other.l, c.other.t, c.other.r, c.other.b};
    EXPECT_EQ(small.IsOverlap(&other), c.result) << Str(other);
  }
}

TEST_F(RectTest, NormalizeSwapsReversedEdges) {
  // Left and right swap, and so do top and bottom: 10, 20, 0, 5 becomes 0, 5, 10, 20.
  qvk::CNRect rc(10, 20, 0, 5);
  rc.NormalizeRect();
  ExpectRect(rc, {0, 5, 10, 20});
  EXPECT_FALSE(rc.IsRectEmpty());
  EXPECT_TRUE(qvk::CNRect(3, 0, 3, 9).IsRectEmpty());
}

}  // namespace
