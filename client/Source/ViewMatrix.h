// The view and projection matrices of the field's camera and the transforms of
// points through them, in the conventions of Direct3D: row vectors,
// left-handed, the translation in the fourth row.
#pragma once

#include <Sys_CNVec.h>
#include <d3d9types.h>

// An orthographic projection of the box {left..right, bottom..top, near..far}
// onto x and y from -1 to 1 and z from 0 to 1.
void MatOrthoOffCenterLH(D3DMATRIX* pOut, float fLeft, float fRight, float fBottom, float fTop, float fNear,
                         float fFar);
// The view from eye toward at, with up pointing up on the screen.
void MatLookAtLH(D3DMATRIX* pOut, const qvk::CNVec3& eye, const qvk::CNVec3& at, const qvk::CNVec3& up);
// (x, y, z, 1) through the matrix, divided by the resulting w.
qvk::CNVec3 TransformCoord(const D3DMATRIX& m, const qvk::CNVec3& v);
// (x, y, z, w) through the matrix; the result into out[4].
void Transform4(const D3DMATRIX& m, const float v[4], float out[4]);
// The matrix with rows and columns swapped.
D3DMATRIX TransposeMatrix44(const D3DMATRIX& m);
