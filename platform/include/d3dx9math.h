// D3DX 9 matrix helpers, in the row-vector convention of Direct3D.
#pragma once

#include "d3d9types.h"

struct D3DXMATRIX : public D3DMATRIX {
  D3DXMATRIX() = default;
  D3DXMATRIX(const D3DMATRIX& m) : D3DMATRIX(m) {}  // NOLINT: the same matrix
};

struct D3DXVECTOR3 : public D3DVECTOR {
  D3DXVECTOR3() = default;
  D3DXVECTOR3(FLOAT fx, FLOAT fy, FLOAT fz) : D3DVECTOR{fx, fy, fz} {}
};

// The rotation about the x or z axis by the angle in radians (counter-clockwise
// looking from the positive axis towards the origin, as Direct3D's left-handed
// frame has it); returns out.
D3DXMATRIX* WINAPI D3DXMatrixRotationX(D3DXMATRIX* out, FLOAT angle);
D3DXMATRIX* WINAPI D3DXMatrixRotationZ(D3DXMATRIX* out, FLOAT angle);
// The inverse of m, and its determinant in *determinant when given; null (and
// out left as it was) when m cannot be inverted. out may be m.
D3DXMATRIX* WINAPI D3DXMatrixInverse(D3DXMATRIX* out, FLOAT* determinant, const D3DXMATRIX* m);
// The left-handed orthographic projection of a w x h volume from zn to zf.
D3DXMATRIX* WINAPI D3DXMatrixOrthoLH(D3DXMATRIX* out, FLOAT w, FLOAT h, FLOAT zn, FLOAT zf);
// The point (v, 1) through m, divided by the result's w; returns out. out may be v.
D3DXVECTOR3* WINAPI D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m);
