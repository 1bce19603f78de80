/*
 * Builds and inverts 4x4 matrices and transforms points with them. Points are row vectors
 * multiplied from the left, so the fourth row holds the translation. Results go through out, which
 * is also returned, except that D3DXMatrixInverse returns null for a singular matrix.
 */
#include <d3dx9math.h>

#include <cmath>
#include <utility>

namespace {
void SetRows(D3DXMATRIX* out, const float (&rows)[4][4]) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) out->m[r][c] = rows[r][c];
  }
}
}  // namespace

// The angle is in radians. A quarter turn takes (0, 1, 0) to (0, 0, 1).
D3DXMATRIX* WINAPI D3DXMatrixRotationX(D3DXMATRIX* out, FLOAT angle) {
  const float s = std::sin(angle), c = std::cos(angle);
  SetRows(out, {{1, 0, 0, 0}, {0, c, s, 0}, {0, -s, c, 0}, {0, 0, 0, 1}});
  return out;
}

D3DXMATRIX* WINAPI D3DXMatrixRotationZ(D3DXMATRIX* out, FLOAT angle) {
  const float s = std::sin(angle), c = std::cos(angle);
  SetRows(out, {{c, s, 0, 0}, {-s, c, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}});
  return out;
}

// Gauss-Jordan elimination with partial pivoting, in double precision.
D3DXMATRIX* WINAPI D3DXMatrixInverse(D3DXMATRIX* out, FLOAT* determinant, const D3DXMATRIX* m) {
  // The matrix is copied beside an identity, which the row steps turn into the inverse. Working on
  // the copy lets out be m itself.
  double a[4][8];
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      a[r][c] = m->m[r][c];
      a[r][c + 4] = (r == c) ? 1.0 : 0.0;
    }
  }
  double det = 1.0;
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 4; ++r) {
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    }
    // The largest entry left is zero, so this column has no pivot. out stays untouched.
    if (a[pivot][col] == 0.0) {
      det = 0.0;
      break;
    }
    if (pivot != col) {
      std::swap(a[pivot], a[col]);
      // A row swap changes the determinant's sign; its size is the product of the pivots.
      det = -det;
    }
    const double p = a[col][col];
    det *= p;
    for (int c = 0; c < 8; ++c) a[col][c] /= p;
    for (int r = 0; r < 4; ++r) {
      if (r == col || a[r][col] == 0.0) continue;
      const double f = a[r][col];
      for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
    }
  }
  if (determinant) *determinant = static_cast<float>(det);
  // Tests the double: a tiny determinant can reach the caller as 0.0f although the inverse exists.
  if (det == 0.0) return nullptr;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) out->m[r][c] = static_cast<float>(a[r][c + 4]);
  }
  return out;
}

D3DXMATRIX* WINAPI D3DXMatrixOrthoLH(D3DXMATRIX* out, FLOAT w, FLOAT h, FLOAT zn, FLOAT zf) {
  // Maps z from zn..zf to 0..1: with zn 1 and zf 11, z = 11 gives 1.1 - 0.1 = 1. w, h and zf - zn
  // are divisors and must not be zero.
  SetRows(out, {{2.0f / w, 0, 0, 0}, {0, 2.0f / h, 0, 0}, {0, 0, 1.0f / (zf - zn), 0}, {0, 0, zn / (zn - zf), 1}});
  return out;
}

D3DXVECTOR3* WINAPI D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  // Copied before out is written, so out may be v.
  const float x = v->x, y = v->y, z = v->z;
  const float w = x * m->_14 + y * m->_24 + z * m->_34 + m->_44;
  const float rx = x * m->_11 + y * m->_21 + z * m->_31 + m->_41;
  const float ry = x * m->_12 + y * m->_22 + z * m->_32 + m->_42;
  const float rz = x * m->_13 + y * m->_23 + z * m->_33 + m->_43;
  // An affine matrix gives w 1, and a division by 1 changes no bit.
  *out = w == 1.0f ? D3DXVECTOR3(rx, ry, rz) : D3DXVECTOR3(rx / w, ry / w, rz / w);
  return out;
}
