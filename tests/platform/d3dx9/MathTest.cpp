// D3DX vector transforms: the point through the matrix, divided by its w.
#include <d3dx9math.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

D3DXMATRIX Rows(const float (&rows)[4][4]) {
  D3DXMATRIX m;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m.m[r][c] = rows[r][c];
  return m;
}

struct TransformCase {
  const char* name;
  float matrix[4][4];
  D3DXVECTOR3 in;
  D3DXVECTOR3 want;  // worked out by hand from the rows
};

// Row vectors: (x, y, z, 1) times the matrix, then x, y and z over w.
const TransformCase kCases[] = {
    {"a move", {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {5, -6, 7, 1}}, {1, 2, 3}, {6, -4, 10}},
    {"a scale and swap of x and y",
     {{0, 2, 0, 0}, {3, 0, 0, 0}, {0, 0, 0.5f, 0}, {0, 0, 0, 1}},
     {1, 2, 4},
     {6, 2, 2}},
    {"w 2 from the last row",
     {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 2}},
     {4, -6, 8},
     {2, -3, 4}},
    {"w from z, a perspective",
     {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 1}, {0, 0, 0, 0}},
     {3, 6, 3},
     {1, 2, 1}},
    {"w of 1 made of a sum",
     {{1, 0, 0, 0.5f}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}},
     {2, 1, 1},
     {2, 1, 1}},
};

TEST(D3DXMath, TransformCoordDividesThePointByItsW) {
  for (const TransformCase& c : kCases) {
    const D3DXMATRIX m = Rows(c.matrix);
    D3DXVECTOR3 out(99, 99, 99);
    EXPECT_EQ(D3DXVec3TransformCoord(&out, &c.in, &m), &out) << c.name;
    EXPECT_FLOAT_EQ(out.x, c.want.x) << c.name;
    EXPECT_FLOAT_EQ(out.y, c.want.y) << c.name;
    EXPECT_FLOAT_EQ(out.z, c.want.z) << c.name;
  }
}

// A w of 0 gives what the division gives: infinities and not-a-number.
TEST(D3DXMath, TransformCoordWithAZeroWDividesByIt) {
  const D3DXMATRIX m = Rows({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}});
  const D3DXVECTOR3 in(1, -1, 0);
  D3DXVECTOR3 out;
  D3DXVec3TransformCoord(&out, &in, &m);
  EXPECT_EQ(out.x, std::numeric_limits<float>::infinity());
  EXPECT_EQ(out.y, -std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(out.z));
}

// The output may be the input.
TEST(D3DXMath, TransformCoordInPlace) {
  const D3DXMATRIX m = Rows({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 4}});
  D3DXVECTOR3 v(4, 8, -12);
  D3DXVec3TransformCoord(&v, &v, &m);
  EXPECT_FLOAT_EQ(v.x, 1);
  EXPECT_FLOAT_EQ(v.y, 2);
  EXPECT_FLOAT_EQ(v.z, -3);
}

}  // namespace
