/*
 * Builds the projection and view matrices and carries points through them. A point is a row vector
 * multiplied from the left, so a view and a projection combine as view times projection, and the
 * terms that move a point stand in the fourth row.
 */
#include "ViewMatrix.h"

#include <Sys_CNEtc.h>

namespace {

// The order of the operands sets the sign: (0,1,0) with (0,0,1) gives (1,0,0), and swapped it
// gives (-1,0,0).
qvk::CNVec3 Cross(const qvk::CNVec3& a, const qvk::CNVec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(const qvk::CNVec3& a, const qvk::CNVec3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

}  // namespace

void MatOrthoOffCenterLH(D3DMATRIX* pOut, float fLeft, float fRight, float fBottom, float fTop, float fNear,
                         float fFar) {
  // Opposite bounds must differ, since each difference is a divisor. With left 0 and right 800, x
  // = 800 gives 2 - 1 = 1 and x = 0 gives -1.
  qvk::NMatSet(pOut, 2.0f / (fRight - fLeft), 0, 0, 0,  //
               0, 2.0f / (fTop - fBottom), 0, 0,        //
               0, 0, 1.0f / (fFar - fNear), 0,          //
               (fLeft + fRight) / (fLeft - fRight), (fTop + fBottom) / (fBottom - fTop),
               fNear / (fNear - fFar), 1);
}

void MatLookAtLH(D3DMATRIX* pOut, const qvk::CNVec3& eye, const qvk::CNVec3& at, const qvk::CNVec3& up) {
  qvk::CNVec3 z(at.x - eye.x, at.y - eye.y, at.z - eye.z);
  z.Normalize();
  // An up vector parallel to the viewing direction makes this product zero and leaves no x axis to
  // normalize.
  qvk::CNVec3 x = Cross(up, z);
  x.Normalize();
  const qvk::CNVec3 y = Cross(z, x);
  qvk::NMatSet(pOut, x.x, y.x, z.x, 0,  //
               x.y, y.y, z.y, 0,        //
               x.z, y.z, z.z, 0,        //
               -Dot(x, eye), -Dot(y, eye), -Dot(z, eye), 1);
}

// The out array must not overlap v, which is still read after the first result is written.
void Transform4(const D3DMATRIX& m, const float v[4], float out[4]) {
  for (int c = 0; c < 4; ++c)
    out[c] = v[0] * m.m[0][c] + v[1] * m.m[1][c] + v[2] * m.m[2][c] + v[3] * m.m[3][c];
}

qvk::CNVec3 TransformCoord(const D3DMATRIX& m, const qvk::CNVec3& v) {
  const float in[4] = {v.x, v.y, v.z, 1.0f};
  float out[4];
  Transform4(m, in, out);
  // A w of 0 leaves the point undivided.
  const float w = out[3] != 0.0f ? out[3] : 1.0f;
  return {out[0] / w, out[1] / w, out[2] / w};
}

D3DMATRIX TransposeMatrix44(const D3DMATRIX& m) {
  D3DMATRIX out{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.m[r][c] = m.m[c][r];
  return out;
}
