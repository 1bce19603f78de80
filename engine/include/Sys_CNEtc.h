// The 2D line of the field's edge and hit tests, and the 4x4 float matrices
// of sprites and effects: 16 floats in row order, points as row vectors, the
// translation in the fourth row (elements 12, 13, 14).
#pragma once

#include "Sys_CNVec.h"

#include <d3dx9math.h>

namespace qvk {

// a x + b y + c = 0 with (a, b) its unit normal.
class CNLine2 {
 public:
  float a = 0.0f;
  float b = 0.0f;
  float c = 0.0f;

  // (a, b) = n scaled to length 1 (both 0 when shorter than 1e-6), through p.
  void SetFromNormal(const CNVec2& vNrm, const CNVec2& p);
  // (a, b) = n as given, which must be of unit length, through p.
  void SetFromUnitNormal(const CNVec2& vNrm, const CNVec2& p);
  // The line through p0 and p1; equal points give {0, 0, 0}.
  void SetFromPoints(const CNVec2& p0, const CNVec2& p1);

 private:
  void Set(const CNVec2& n, const CNVec2& p);
};

// A constant identity matrix.
const D3DXMATRIX* NGetIdentityMatrix();
void NMatCopy(D3DMATRIX* pOut, const D3DMATRIX* pIn);
// The 16 elements in row order.
void NMatSet(D3DMATRIX* pOut, float _11, float _12, float _13, float _14, float _21, float _22, float _23,
             float _24, float _31, float _32, float _33, float _34, float _41, float _42, float _43,
             float _44);
void NMatIdentity(D3DMATRIX* pOut);
// diag(sx, sy, sz, 1).
void NMatScaling(D3DMATRIX* pOut, float sx, float sy, float sz);
void NMatScalingUniform(D3DMATRIX* pOut, float s);
// The identity with the translation (x, y, z).
void NMatTranslation(D3DMATRIX* pOut, float x, float y, float z);
// The rotation about the x or z axis.
void NMatRotationX(D3DMATRIX* pOut, float angle);
void NMatRotationZ(D3DMATRIX* pOut, float angle);
// pOut = the inverse of pIn; left as it was when pIn cannot be inverted.
void NMatSetInverse(D3DMATRIX* pOut, const D3DMATRIX* pIn);
// Multiplies the first three elements of rows 0, 1 and 2 by sx, sy and sz.
void NMatScale(D3DMATRIX* pMat, float sx, float sy, float sz);
// Pre-multiply the upper 3x3 by the rotation about one axis; the fourth row
// and column stay.
void NMatRotateX(D3DMATRIX* pMat, float angle);
void NMatRotateY(D3DMATRIX* pMat, float angle);
void NMatRotateZ(D3DMATRIX* pMat, float angle);
// Pre-multiplies the upper 3x3 by Rx(x) Ry(y) Rz(z) (x applied first).
void NMatRotateYawPitchRoll(D3DMATRIX* pMat, float x, float y, float z);
// Upper 3x3 = R x upper 3x3.
void NMatPreMultiply3x3(D3DMATRIX* pMat, const float R[3][3]);
// pOut = a x b: a applied first, then b. pOut may be a or b.
void NMatMultiply(D3DMATRIX* pOut, const D3DMATRIX* a, const D3DMATRIX* b);
// The point (x, y, 0, 1) through the matrix, without division by w.
CNVec2 NMatTransformPoint2(const D3DMATRIX* m, float x, float y);
// The lengths of the three columns of the upper 3x3.
void NMatGetScale(const D3DMATRIX* pMat, CNVec3* pOut);

}  // namespace qvk
