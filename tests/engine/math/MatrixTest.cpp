/*
 * Checks the matrix functions for the row-vector convention, in which a point is multiplied from
 * the left and the translation sits in the fourth row. Multiply and Transform are plain reference
 * versions written out here, so results are compared with arithmetic that does not depend on the
 * functions under test. Most tests start from Sample, change it in place and compare it with a
 * product or with matrices set by hand. In-place use, where the result is also an operand, gets
 * checks of its own.
 */
#include "Sys_CNEtc.h"
#include "Sys_CustomAssert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using namespace qvk;

constexpr float kEps = 1e-5f;

void ExpectMatrixNear(const D3DMATRIX& a, const D3DMATRIX& b) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], kEps) << "row " << r << " column " << c;
  }
}

// The sums build up in the result, so it has to start at zero.
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
  D3DMATRIX out{};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      for (int k = 0; k < 4; ++k) out.m[r][c] += a.m[r][k] * b.m[k][c];
    }
  }
  return out;
}

// A point as a row vector times the matrix.
CNVec3 Transform(const CNVec3& p, const D3DMATRIX& m) {
  // The fourth column is ignored and nothing is divided by w, so this suits only matrices whose
  // last column is 0, 0, 0, 1.
  return CNVec3(p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41,
                p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42,
                p.x * m._13 + p.y * m._23 + p.z * m._33 + m._43);
}

// Something with rotation, scale and translation in it.
D3DMATRIX Sample() {
  D3DMATRIX m;
  // The upper 3x3 part has determinant 18 + 40 = 58, so the matrix can be inverted, and its rows
  // differ enough to show a swapped row or column.
  NMatSet(&m, 1, 2, 0, 0, 0, 3, 4, 0, 5, 0, 6, 0, 7, 8, 9, 1);
  return m;
}

TEST(Matrix, BuildersFollowTheRowVectorConvention) {
  D3DMATRIX m;
  NMatTranslation(&m, 1, 2, 3);
  const CNVec3 moved = Transform(CNVec3(10, 20, 30), m);
  EXPECT_FLOAT_EQ(moved.x, 11);
  EXPECT_FLOAT_EQ(moved.y, 22);
  EXPECT_FLOAT_EQ(moved.z, 33);
  EXPECT_EQ(m.m[3][0], 1);  // element 12

  NMatScaling(&m, 2, 3, 4);
  D3DMATRIX expected;
  NMatSet(&expected, 2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1);
  ExpectMatrixNear(m, expected);
  NMatScalingUniform(&m, 5);
  NMatSet(&expected, 5, 0, 0, 0, 0, 5, 0, 0, 0, 0, 5, 0, 0, 0, 0, 1);
  ExpectMatrixNear(m, expected);

  NMatIdentity(&m);
  ExpectMatrixNear(m, *NGetIdentityMatrix());
  D3DMATRIX copy;
  NMatCopy(&copy, &expected);
  ExpectMatrixNear(copy, expected);

  // a quarter turn about z takes x to y; about x takes y to z
  NMatRotationZ(&m, static_cast<float>(M_PI / 2));
  const CNVec3 z = Transform(CNVec3(1, 0, 0), m);
  EXPECT_NEAR(z.x, 0, kEps);
  EXPECT_NEAR(z.y, 1, kEps);
  NMatRotationX(&m, static_cast<float>(M_PI / 2));
  const CNVec3 x = Transform(CNVec3(0, 1, 0), m);
  EXPECT_NEAR(x.y, 0, kEps);
  EXPECT_NEAR(x.z, 1, kEps);
}

// The product, also into one of its own operands: the same bits as into a
// matrix of its own.
TEST(Matrix, AProductIntoAnOperandEqualsAProductIntoAFreshMatrix) {
  D3DMATRIX b;
  // The third row ends in 0.5, so a product that took the last column for granted would fail.
  NMatSet(&b, 0.5f, -1, 2, 0, 3, 0.25f, -4, 0, 1, 2, 3, 0.5f, -6, 7, 0.125f, 1);
  const D3DMATRIX a = Sample();
  D3DMATRIX fresh;
  NMatMultiply(&fresh, &a, &b);
  const D3DMATRIX want = Multiply(a, b);
  // Compared with a small tolerance, because the order of the additions may differ from the
  // reference. The in-place results below come from the same function and must match bit for bit.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_FLOAT_EQ(fresh.m[r][c], want.m[r][c]) << "row " << r << " column " << c;
  D3DMATRIX intoA = a, intoB = b;
  NMatMultiply(&intoA, &intoA, &b);
  NMatMultiply(&intoB, &a, &intoB);
  EXPECT_EQ(std::memcmp(&intoA, &fresh, sizeof fresh), 0);
  EXPECT_EQ(std::memcmp(&intoB, &fresh, sizeof fresh), 0);
  D3DMATRIX square = a, want2;
  NMatMultiply(&want2, &a, &a);
  // Here the result is both operands at once, so no element may be overwritten while it is still
  // needed.
  NMatMultiply(&square, &square, &square);
  EXPECT_EQ(std::memcmp(&square, &want2, sizeof want2), 0);
}

TEST(Matrix, InverseUndoesTheMatrixAndASingularOneIsLeftAlone) {
  const D3DMATRIX m = Sample();
  D3DMATRIX inverse;
  NMatSetInverse(&inverse, &m);
  ExpectMatrixNear(Multiply(m, inverse), *NGetIdentityMatrix());

  D3DMATRIX singular;
  // A zero scale on y makes the determinant zero. The destination starts as a copy of m, so any
  // write to it would show.
  NMatScaling(&singular, 1, 0, 1);
  D3DMATRIX untouched = m;
  NMatSetInverse(&untouched, &singular);
  ExpectMatrixNear(untouched, m);

  // in place
  D3DMATRIX inPlace = m;
  NMatSetInverse(&inPlace, &inPlace);
  ExpectMatrixNear(inPlace, inverse);
}

TEST(Matrix, RotatesPreMultiplyTheUpperPartAndKeepTheTranslation) {
  const float angle = 0.7f;
  for (int axis = 0; axis < 3; ++axis) {
    D3DMATRIX m = Sample();
    D3DMATRIX rotation;
    D3DMATRIX expected;
    if (axis == 0) {
      NMatRotateX(&m, angle);
      NMatRotationX(&rotation, angle);
    } else if (axis == 1) {
      NMatRotateY(&m, angle);
      // The y rotation is built by turning an identity matrix with only the second angle set.
      NMatIdentity(&rotation);
      NMatRotateYawPitchRoll(&rotation, 0, angle, 0);
    } else {
      NMatRotateZ(&m, angle);
      NMatRotationZ(&rotation, angle);
    }
    // The rotation stands on the left and its fourth row is 0, 0, 0, 1, so the translation 7, 8, 9
    // passes through unchanged.
    expected = Multiply(rotation, Sample());
    SCOPED_TRACE(axis);
    ExpectMatrixNear(m, expected);
  }
}

TEST(Matrix, RotateYMovesZTowardsX) {
  D3DMATRIX m;
  NMatIdentity(&m);
  NMatRotateY(&m, static_cast<float>(M_PI / 2));
  const CNVec3 p = Transform(CNVec3(0, 0, 1), m);
  EXPECT_NEAR(p.x, 1, kEps);
  EXPECT_NEAR(p.z, 0, kEps);
}

TEST(Matrix, YawPitchRollAppliesXThenYThenZ) {
  const float ax = 0.3f, ay = -1.1f, az = 2.0f;
  D3DMATRIX combined = Sample();
  // The angles are passed in the order x, y, z, whatever the function's name suggests.
  NMatRotateYawPitchRoll(&combined, ax, ay, az);
  // R = Rx Ry Rz pre-multiplied: first Rz, then Ry, then Rx onto the matrix
  D3DMATRIX stepwise = Sample();
  NMatRotateZ(&stepwise, az);
  NMatRotateY(&stepwise, ay);
  NMatRotateX(&stepwise, ax);
  ExpectMatrixNear(combined, stepwise);

  D3DMATRIX rollOnly = Sample(), rotateZ = Sample();
  // With the first two angles zero the result must equal a plain turn about z.
  NMatRotateYawPitchRoll(&rollOnly, 0, 0, 0.9f);
  NMatRotateZ(&rotateZ, 0.9f);
  ExpectMatrixNear(rollOnly, rotateZ);
}

TEST(Matrix, ScaleAndGetScale) {
  D3DMATRIX m = Sample();
  NMatScale(&m, 2, 3, 4);
  D3DMATRIX expected;
  // Scaling also multiplies from the left: the first three rows grow by 2, 3 and 4, for example 0,
  // 3, 4 to 0, 9, 12, and the translation stays.
  NMatSet(&expected, 2, 4, 0, 0, 0, 9, 12, 0, 20, 0, 24, 0, 7, 8, 9, 1);
  ExpectMatrixNear(m, expected);

  D3DMATRIX s;
  NMatScaling(&s, 2, 3, 4);
  NMatRotateYawPitchRoll(&s, 0.5f, 0.25f, 1.0f);
  CNVec3 scale;
  // Each element here is a rotation element times its column's scale, so the columns measure 2, 3
  // and 4 while the row lengths would mix the three.
  NMatGetScale(&s, &scale);
  // rotation pre-multiplied keeps the columns' lengths
  EXPECT_NEAR(scale.x, 2, kEps);
  EXPECT_NEAR(scale.y, 3, kEps);
  EXPECT_NEAR(scale.z, 4, kEps);
}

}  // namespace
