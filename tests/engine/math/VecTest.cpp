/*
 * Checks the vector and line helpers: building a line a*x + b*y + c = 0 from points or a normal,
 * normalizing, comparing with a tolerance, and rejecting unusable vectors. Degenerate input gets
 * the most attention, because a normal too short to scale yields an all-zero line or vector
 * instead of a division by almost nothing. Where an assertion is part of the expected behaviour,
 * the test announces it with ExpectAssert before the call that raises it.
 */
#include "AssertRecorder.h"
#include "Sys_CNEtc.h"
#include "Sys_CNVec.h"
#include "Sys_CustomAssert.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>

namespace {

using qvk::CNLine2;
using qvk::CNVec2;
using qvk::CNVec3;

class VecTest : public ::testing::Test {
 protected:
  void SetUp() override { qvk::NSetAssertOptions(11); }
};

TEST_F(VecTest, LineThroughTwoPointsHasAUnitNormalAndPassesThroughBoth) {
  CNLine2 line;
  line.SetFromPoints(CNVec2(1, 1), CNVec2(4, 5));
  // direction (3, 4): normal (4, -3) / 5
  EXPECT_FLOAT_EQ(line.a, 0.8f);
  EXPECT_FLOAT_EQ(line.b, -0.6f);
  // Here c is -(0.8 - 0.6) = -0.2, and the second point gives 3.2 - 3.0 - 0.2 = 0.
  EXPECT_NEAR(line.a * 1 + line.b * 1 + line.c, 0.0f, 1e-6f);
  EXPECT_NEAR(line.a * 4 + line.b * 5 + line.c, 0.0f, 1e-6f);
  // points to the right of the walk from p0 to p1 are on the positive side
  EXPECT_GT(line.a * 5 + line.b * 1 + line.c, 0.0f);
}

TEST_F(VecTest, LineThroughEqualPointsIsAllZero) {
  // Equal points give a zero direction, so there is no unit normal; the assertion fires and the
  // line still comes out as zeros.
  testsupport::ExpectAssert("Sys_CNEtc.cpp: vNrm.IsNormalized()");
  CNLine2 line;
  line.SetFromPoints(CNVec2(2, 3), CNVec2(2, 3));
  EXPECT_EQ(line.a, 0.0f);
  EXPECT_EQ(line.b, 0.0f);
  EXPECT_EQ(line.c, 0.0f);
}

TEST_F(VecTest, LineFromANormalScalesItToUnitLength) {
  CNLine2 line;
  line.SetFromNormal(CNVec2(0, 10), CNVec2(7, 2));
  EXPECT_FLOAT_EQ(line.a, 0.0f);
  EXPECT_FLOAT_EQ(line.b, 1.0f);
  // c is minus the dot product of the unit normal and the point: -(0 * 7 + 1 * 2).
  EXPECT_FLOAT_EQ(line.c, -2.0f);

  line.SetFromNormal(CNVec2(1e-7f, 0), CNVec2(7, 2));
  EXPECT_EQ(line.a, 0.0f);
  EXPECT_EQ(line.b, 0.0f);
  EXPECT_EQ(line.c, 0.0f);

  // a unit normal is taken as it stands
  line.SetFromUnitNormal(CNVec2(0.6f, 0.8f), CNVec2(1, 1));
  EXPECT_FLOAT_EQ(line.a, 0.6f);
  EXPECT_FLOAT_EQ(line.b, 0.8f);
  EXPECT_FLOAT_EQ(line.c, -1.4f);
}

TEST_F(VecTest, SegmentNormalIsNotScaled) {
  CNVec2 n;
  // The direction (3, 4) becomes (4, -3), the same turn as for the line above but without dividing
  // by 5.
  n.SetSegmentNormal(CNVec2(1, 2), CNVec2(4, 6));
  EXPECT_EQ(n.x, 4.0f);
  EXPECT_EQ(n.y, -3.0f);
}

TEST_F(VecTest, NearlyEqualUsesAnOpenSquare) {
  const CNVec2 a(1.0f, 2.0f);
  // Each axis is compared by itself and the limit is excluded: a difference of 0.5 fails for eps
  // 0.5, while 0.4 on both axes passes although the distance is about 0.57. Identical points pass
  // even with eps 0.
  struct Case {
    CNVec2 b;
    float eps;
    bool result;
  } cases[] = {
      {{1.0f, 2.0f}, 0.0f, true},  {{1.0f, 2.0000002f}, 0.0f, false}, {{1.4f, 1.6f}, 0.5f, true},
      {{1.5f, 2.0f}, 0.5f, false}, {{1.0f, 1.5f}, 0.5f, false},       {{0.75f, 2.25f}, 0.5f, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(a.IsNearlyEqual(c.b, c.eps), c.result) << c.b.x << ", " << c.b.y << " eps " << c.eps;
  }
}

TEST_F(VecTest, Vec3NormalizeAndZeroTest) {
  CNVec3 v(0, 3, 4);
  EXPECT_FLOAT_EQ(v.Length(), 5.0f);
  EXPECT_TRUE(v.Normalize());
  EXPECT_FLOAT_EQ(v.y, 0.6f);
  EXPECT_FLOAT_EQ(v.z, 0.8f);

  CNVec3 tiny(1e-6f, 0, 0);
  // Below the minimum length the call returns false and sets the vector to zero.
  EXPECT_FALSE(tiny.Normalize());
  EXPECT_TRUE(tiny.IsZero());
  EXPECT_TRUE(CNVec3(-0.0f, 0, 0).IsZero());
  EXPECT_FALSE(CNVec3(std::nanf(""), 0, 0).IsZero());

  CNVec3 sum(1, 2, 3);
  sum += CNVec3(10, 20, 30);
  EXPECT_EQ(sum.x, 11.0f);
  EXPECT_EQ(sum.y, 22.0f);
  EXPECT_EQ(sum.z, 33.0f);
}

TEST_F(VecTest, ValidVec3RejectsNonFiniteFillPatternsAndFltMax) {
  // Every assertion has to be announced per component. The non-finite ones come three times, for
  // plus infinity, minus infinity and NaN.
  testsupport::ExpectAssert("Sys_CNVec.cpp: !\"v.x == FLT_MAX\"");
  testsupport::ExpectAssert("Sys_CNVec.cpp: !\"v.y == FLT_MAX\"");
  testsupport::ExpectAssert("Sys_CNVec.cpp: !\"v.z == FLT_MAX\"");
  testsupport::ExpectAssert("Sys_CNVec.cpp: !\"v.x == -FLT_MAX\"");
  testsupport::ExpectAssert("Sys_CNVec.cpp: !\"v.y == -FLT_MAX\"");
  testsupport::ExpectAssert("Sys_CNVec.cpp: !\"v.z == -FLT_MAX\"");
  testsupport::ExpectAssert("Sys_CNVec.cpp: !\"!_finite(v.x)\"", 3);
  testsupport::ExpectAssert("Sys_CNVec.cpp: !\"!_finite(v.y)\"", 3);
  testsupport::ExpectAssert("Sys_CNVec.cpp: !\"!_finite(v.z)\"", 3);
  testsupport::ExpectAssert("Sys_CNVec.cpp: !\"v.x == 0xcccccccc\"");
  testsupport::ExpectAssert("Sys_CNVec.cpp: !\"v.y == 0xcccccccc\"");
  testsupport::ExpectAssert("Sys_CNVec.cpp: !\"v.z == 0xcccccccc\"");
  testsupport::ExpectAssert("Sys_CNVec.cpp: !\"v.x == 0xcdcdcdcd\"");
  testsupport::ExpectAssert("Sys_CNVec.cpp: !\"v.y == 0xcdcdcdcd\"");
  testsupport::ExpectAssert("Sys_CNVec.cpp: !\"v.z == 0xcdcdcdcd\"");
  testsupport::ExpectAssert("Sys_CNVec.cpp: !\"v.x == 0xfefefefe\"");
  testsupport::ExpectAssert("Sys_CNVec.cpp: !\"v.y == 0xfefefefe\"");
  testsupport::ExpectAssert("Sys_CNVec.cpp: !\"v.z == 0xfefefefe\"");
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The fill patterns are ordinary finite floats, so a finite check alone would let them through.
  // They are matched by exact bits: 0xCCCCCCCD, one bit away, is valid, and so is the float just
  // below FLT_MAX.
  struct Case {
    float value;
    bool valid;
  } cases[] = {
      {0.0f, true},
      {-12345.5f, true},
      {FLT_MAX, false},
      {-FLT_MAX, false},
      {std::nextafter(FLT_MAX, 0.0f), true},
      {inf, false},
      {-inf, false},
      {nan, false},
      {std::bit_cast<float>(0xCCCCCCCCu), false},
      {std::bit_cast<float>(0xCDCDCDCDu), false},
      {std::bit_cast<float>(0xFEFEFEFEu), false},
      {std::bit_cast<float>(0xCCCCCCCDu), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << std::bit_cast<uint32_t>(c.value));
    // The value goes into one component at a time, with 1 in the others, so each bad value raises
    // exactly one assertion per call.
    EXPECT_EQ(qvk::NIsValidVec3(CNVec3(c.value, 1, 1)), c.valid);
    EXPECT_EQ(qvk::NIsValidVec3(CNVec3(1, c.value, 1)), c.valid);
    EXPECT_EQ(qvk::NIsValidVec3(CNVec3(1, 1, c.value)), c.valid);
  }
}

}  // namespace
