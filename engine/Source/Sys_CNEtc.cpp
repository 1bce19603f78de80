/*
 * Builds 2D lines of the form a*x + b*y + c = 0 and Direct3D matrices for row vectors, with the
 * translation in the fourth row. Functions with a pOut parameter write their result there, while
 * those with pMat change a matrix in place. The in-place rotations multiply from the left, so they
 * act on a point before the transform already in the matrix and leave its translation alone.
 */
#include "Sys_CNEtc.h"

#include "Sys_CustomAssert.h"

#include <cmath>

namespace qvk {

void CNLine2::Set(const CNVec2& n, const CNVec2& p) {
  a = n.x;
  b = n.y;
  // Chosen so that p lies on the line: normal (0, 1) and point (3, 5) give c = -5, and 0*3 + 1*5 -
  // 5 is 0. With a unit normal, a*x + b*y + c is the signed distance of a point.
  c = -(a * p.x + b * p.y);
}

void CNLine2::SetFromNormal(const CNVec2& vNrm, const CNVec2& p) {
  CNVec2 n = vNrm;
  n.Normalize();
  Set(n, p);
}

void CNLine2::SetFromUnitNormal(const CNVec2& vNrm, const CNVec2& p) {
  NASSERT(vNrm.IsNormalized());
  Set(vNrm, p);
}

void CNLine2::SetFromPoints(const CNVec2& p0, const CNVec2& p1) {
  CNVec2 n;
  n.SetSegmentNormal(p0, p1);
  n.Normalize();
  SetFromUnitNormal(n, p0);
}

namespace {
constexpr D3DMATRIX IDENTITY = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};

void SetDiagonal(D3DMATRIX* pOut, float sx, float sy, float sz) {
  NMatSet(pOut, sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1);
}
}  // namespace

const D3DXMATRIX* NGetIdentityMatrix() {
  // Built on the first call and shared by all callers; the pointer stays valid for later use.
  static const D3DXMATRIX s_identity(IDENTITY);
  return &s_identity;
}

void NMatCopy(D3DMATRIX* pOut, const D3DMATRIX* pIn) {
  *pOut = *pIn;
}

void NMatSet(D3DMATRIX* pOut, float _11, float _12, float _13, float _14, float _21, float _22, float _23,
             float _24, float _31, float _32, float _33, float _34, float _41, float _42, float _43,
             float _44) {
  *pOut = {{{_11, _12, _13, _14, _21, _22, _23, _24, _31, _32, _33, _34, _41, _42, _43, _44}}};
}

void NMatIdentity(D3DMATRIX* pOut) {
  *pOut = IDENTITY;
}
void NMatScaling(D3DMATRIX* pOut, float sx, float sy, float sz) {
  SetDiagonal(pOut, sx, sy, sz);
}
void NMatScalingUniform(D3DMATRIX* pOut, float s) {
  SetDiagonal(pOut, s, s, s);
}

void NMatTranslation(D3DMATRIX* pOut, float x, float y, float z) {
  *pOut = IDENTITY;
  pOut->_41 = x;
  pOut->_42 = y;
  pOut->_43 = z;
}

void NMatRotationX(D3DMATRIX* pOut, float angle) {
  // The D3DX function writes to a D3DXMATRIX, and pOut is its plain base type, so the result
  // passes through a local.
  D3DXMATRIX m;
  *pOut = *D3DXMatrixRotationX(&m, angle);
}

void NMatRotationZ(D3DMATRIX* pOut, float angle) {
  D3DXMATRIX m;
  *pOut = *D3DXMatrixRotationZ(&m, angle);
}

void NMatSetInverse(D3DMATRIX* pOut, const D3DMATRIX* pIn) {
  // Working on a copy lets pOut and pIn be the same matrix. D3DXMatrixInverse returns null for a
  // matrix without an inverse, and pOut then keeps its old contents.
  const D3DXMATRIX in(*pIn);
  D3DXMATRIX inverse;
  if (D3DXMatrixInverse(&inverse, nullptr, &in)) *pOut = inverse;
}

void NMatScale(D3DMATRIX* pMat, float sx, float sy, float sz) {
  const float s[3] = {sx, sy, sz};
  for (int r = 0; r < 3; ++r) {
    // Scaling row r by s[r] equals multiplying by the scale from the left, so the scale applies
    // before the existing transform. The fourth row and column stay as they are.
    for (int c = 0; c < 3; ++c) pMat->m[r][c] *= s[r];
  }
}

void NMatRotateX(D3DMATRIX* pMat, float angle) {
  const float s = std::sin(angle), c = std::cos(angle);
  // At 90 degrees s is 1 and c is 0: the second row becomes the old third row, and the third
  // becomes the old second row negated.
  const float R[3][3] = {{1, 0, 0}, {0, c, s}, {0, -s, c}};
  NMatPreMultiply3x3(pMat, R);
}

void NMatRotateY(D3DMATRIX* pMat, float angle) {
  const float s = std::sin(angle), c = std::cos(angle);
  const float R[3][3] = {{c, 0, -s}, {0, 1, 0}, {s, 0, c}};
  NMatPreMultiply3x3(pMat, R);
}

void NMatRotateZ(D3DMATRIX* pMat, float angle) {
  const float s = std::sin(angle), c = std::cos(angle);
  const float R[3][3] = {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
  NMatPreMultiply3x3(pMat, R);
}

void NMatRotateYawPitchRoll(D3DMATRIX* pMat, float x, float y, float z) {
  const float s1 = std::sin(x), c1 = std::cos(x);
  const float s2 = std::sin(y), c2 = std::cos(y);
  const float s3 = std::sin(z), c3 = std::cos(z);
  // This is the X rotation times the Y rotation times the Z rotation, each as in the functions
  // above. A row vector is thus turned about X first, then Y, then Z. The same result comes from
  // NMatRotateZ, NMatRotateY and NMatRotateX called in that order.
  const float R[3][3] = {{c2 * c3, c2 * s3, -s2},
                         {s1 * s2 * c3 - c1 * s3, s1 * s2 * s3 + c1 * c3, s1 * c2},
                         {c1 * s2 * c3 + s1 * s3, c1 * s2 * s3 - s1 * c3, c1 * c2}};
  NMatPreMultiply3x3(pMat, R);
}

void NMatPreMultiply3x3(D3DMATRIX* pMat, const float R[3][3]) {
  // Each new row mixes all three old rows, so nothing may be written back until the product is
  // complete.
  float upper[3][3];
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      upper[r][c] = R[r][0] * pMat->m[0][c] + R[r][1] * pMat->m[1][c] + R[r][2] * pMat->m[2][c];
    }
  }
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) pMat->m[r][c] = upper[r][c];
  }
}

void NMatGetScale(const D3DMATRIX* pMat, CNVec3* pOut) {
  // Lengths are taken down the columns, which gives the factors of a scale applied after a
  // rotation. Signs are lost.
  const auto column = [pMat](int c) { return CNVec3(pMat->m[0][c], pMat->m[1][c], pMat->m[2][c]).Length(); };
  *pOut = CNVec3(column(0), column(1), column(2));
}

void NMatMultiply(D3DMATRIX* pOut, const D3DMATRIX* a, const D3DMATRIX* b) {
  // Row r of the product needs only row r of a, and b is read first: the
  // rows go straight out even when pOut is a or b.
  const D3DMATRIX bm = *b;
#pragma GCC unroll 4
  for (int r = 0; r < 4; ++r) {
    const float a0 = a->m[r][0], a1 = a->m[r][1], a2 = a->m[r][2], a3 = a->m[r][3];
    float row[4];
    for (int c = 0; c < 4; ++c)
      row[c] = a0 * bm.m[0][c] + a1 * bm.m[1][c] + a2 * bm.m[2][c] + a3 * bm.m[3][c];
    for (int c = 0; c < 4; ++c) pOut->m[r][c] = row[c];
  }
}

CNVec2 NMatTransformPoint2(const D3DMATRIX* m, float x, float y) {
  // The point counts as (x, y, 0, 1), so the third row drops out. A pure translation by (10, 20)
  // takes (1, 2) to (11, 22).
  return {x * m->_11 + y * m->_21 + m->_41, x * m->_12 + y * m->_22 + m->_42};
}

}  // namespace qvk
