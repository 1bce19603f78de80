// Pairs of triangles that tile a rectangle: each pixel of the rectangle is
// drawn once by the fill rule, and pairs give the reference path's pixels
// whether they tile a rectangle or not.
#include "DeviceFixture.h"

#include <cmath>

namespace {

// The six vertices of a rectangle as a list pair split on one diagonal
// (0: top-left to bottom-right, 1: the other), clockwise or not.
std::vector<TLVertex> Pair(float x0, float y0, float x1, float y1, int diagonal, bool clockwise,
                           D3DCOLOR colour) {
  const TLVertex tl{x0, y0, 0.5f, 1, colour, 0, 0, 0}, tr{x1, y0, 0.5f, 1, colour, 0, 1, 0};
  const TLVertex bl{x0, y1, 0.5f, 1, colour, 0, 0, 1}, br{x1, y1, 0.5f, 1, colour, 0, 1, 1};
  std::vector<TLVertex> v = diagonal == 0 ? std::vector<TLVertex>{tl, tr, br, tl, br, bl}
                                          : std::vector<TLVertex>{tr, br, bl, tr, bl, tl};
  if (!clockwise) {
    std::swap(v[1], v[2]);
    std::swap(v[4], v[5]);
  }
  return v;
}

using TrianglePairs = DeviceFixture;

// A pixel whose centre lies on the left or top side is in, on the right or
// bottom side out; the diagonal shared by the two triangles draws nothing twice.
TEST_F(TrianglePairs, CoverEachPixelOfTheRectangleOnce) {
  std::mt19937 generator(7);
  auto coordinate = [&generator](int cells) {
    const int units = static_cast<int>(generator() % static_cast<uint32_t>(cells * 256)) - 2 * 256;
    // Whole and half pixels often, any 1/256 step otherwise.
    const int kind = static_cast<int>(generator() % 3);
    const int snapped = kind == 0 ? units & ~255 : kind == 1 ? (units & ~255) + 128 : units;
    return static_cast<float>(snapped) / 256.0f;
  };
  for (bool fast : {false, true}) {
    layer::d3d9control::UseFastSpans(fast);
    MakeDevice(24, 20);
    CountDraws();
    for (int round = 0; round < 40; ++round) {
      float x0 = coordinate(26), x1 = coordinate(26), y0 = coordinate(22), y1 = coordinate(22);
      if (x0 == x1 || y0 == y1) continue;
      if (x0 > x1) std::swap(x0, x1);
      if (y0 > y1) std::swap(y0, y1);
      const int diagonal = round % 2;
      const bool clockwise = round % 4 < 2;
      device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
      std::vector<TLVertex> v = Pair(x0, y0, x1, y1, diagonal, clockwise, 0x01010101);
      ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v.data(), sizeof(TLVertex)), D3D_OK);
      const std::vector<uint32_t> pixels = Pixels();
      for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 24; ++x) {
          const bool inside = x0 <= x && x < x1 && y0 <= y && y < y1;
          EXPECT_EQ(pixels[y * 24 + x] & 0xFFFFFF, inside ? 0x010101u : 0u)
              << "fast " << fast << " pixel " << x << "," << y << " rectangle " << x0 << "," << y0 << " - "
              << x1 << "," << y1 << " diagonal " << diagonal << " clockwise " << clockwise;
        }
      }
    }
    EXPECT_EQ(device_->Release(), 0u);
    device_ = nullptr;
  }
}

// Culling still drops a mirrored rectangle, and a pair that misses adjacent
// corners overlaps itself and draws the overlap twice.
TEST_F(TrianglePairs, KeepCullingAndOverlaps) {
  MakeDevice(8, 8);
  CountDraws();
  device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
  std::vector<TLVertex> mirrored = Pair(0, 0, 8, 8, 0, false, 0x01010101);
  ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, mirrored.data(), sizeof(TLVertex)), D3D_OK);
  for (uint32_t p : Pixels()) EXPECT_EQ(p & 0xFFFFFF, 0u);

  device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  // Both triangles hold the top side: top-left, top-right, bottom-left and
  // top-left, top-right, bottom-right.
  const TLVertex tl{0, 0, 0.5f, 1, 0x01010101, 0, 0, 0}, tr{8, 0, 0.5f, 1, 0x01010101, 0, 1, 0};
  const TLVertex bl{0, 8, 0.5f, 1, 0x01010101, 0, 0, 1}, br{8, 8, 0.5f, 1, 0x01010101, 0, 1, 1};
  const TLVertex overlapping[6] = {tl, tr, bl, tl, tr, br};
  ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, overlapping, sizeof(TLVertex)), D3D_OK);
  const std::vector<uint32_t> pixels = Pixels();
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Centre (x, y) lies in the first triangle when x + y < 8, in the
      // second when x > y (each edge taken by the fill rule).
      const uint32_t hits = (x + y < 8 ? 1u : 0u) + (x >= y ? 1u : 0u);
      EXPECT_EQ(pixels[y * 8 + x] & 0xFF, hits) << x << "," << y;
    }
  }
}

class TrianglePairsFast : public DeviceFixture {
 protected:
  // Random lists of pairs: rectangles on either diagonal and winding, with
  // gradients, depth slopes and 1/w slopes or without, and free triangles.
  std::vector<uint32_t> Scene(uint32_t seed, bool fast, D3DFORMAT format) {
    layer::d3d9control::UseFastSpans(fast);
    MakeDevice(48, 40, format, D3DFMT_D24S8);
    Random random(seed);
    IDirect3DTexture9* texture = MakeTexture(16, 16, random.Texels(16 * 16));
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF336699, 1.0f, 0);
    for (int i = 0; i < 40; ++i) {
      device_->SetTexture(0, random.Pick(4) == 0 ? nullptr : texture);
      const DWORD filter = random.Pick(2) ? D3DTEXF_LINEAR : D3DTEXF_POINT;
      device_->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
      device_->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
      device_->SetRenderState(D3DRS_ALPHABLENDENABLE, random.Pick(3) != 0);
      device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
      device_->SetRenderState(D3DRS_DESTBLEND, random.Pick(2) ? D3DBLEND_INVSRCALPHA : D3DBLEND_ONE);
      device_->SetRenderState(D3DRS_ALPHATESTENABLE, random.Pick(3) == 0);
      device_->SetRenderState(D3DRS_ALPHAREF, 0x80);
      device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
      device_->SetRenderState(D3DRS_ZENABLE, random.Pick(2));
      device_->SetRenderState(D3DRS_DITHERENABLE, random.Pick(2));
      device_->SetRenderState(D3DRS_CULLMODE, random.Pick(2) ? D3DCULL_NONE : D3DCULL_CCW);
      D3DVIEWPORT9 viewport{
          static_cast<DWORD>(random.Pick(8)), static_cast<DWORD>(random.Pick(8)), 40, 32, 0, 1};
      device_->SetViewport(&viewport);
      std::vector<TLVertex> list;
      for (int pair = 0; pair < 6; ++pair) {
        const float x0 = std::floor(random.Real(-6, 44)) + (random.Pick(2) ? -0.5f : random.Real(-1, 1)),
                    w = random.Real(1, 20);
        const float y0 = std::floor(random.Real(-6, 36)) + (random.Pick(2) ? -0.5f : random.Real(-1, 1)),
                    h = random.Real(1, 16);
        const float x1 = x0 + (random.Pick(2) ? std::floor(w) : w),
                    y1 = y0 + (random.Pick(2) ? std::floor(h) : h);
        const D3DCOLOR colour = random.Pick(2) ? 0xFFFFFFFF : (random() | 0x30000000u);
        std::vector<TLVertex> v = (random.Pick(6) == 0)
                                      ? std::vector<TLVertex>(6)
                                      : Pair(x0, y0, x1, y1, random.Pick(2), random.Pick(4) != 0, colour);
        const float u0 = random.Real(-1, 1), v0 = random.Real(-1, 1),
                    du = random.Pick(2) ? w / 16 : random.Real(-2, 2);
        for (TLVertex& p : v) {
          if (p.rhw == 0) {  // a free triangle's corner
            p = TLVertex{random.Real(-8, 56), random.Real(-8, 48), random.Real(0, 1), 1, colour, 0,
                         random.Real(-1, 2),  random.Real(-1, 2)};
            continue;
          }
          const bool right = p.x == x1, bottom = p.y == y1;
          p.u = u0 + (right ? du : 0);
          p.v = v0 + (bottom ? h / 16 : 0);
          if (random.Pick(8) == 0) p.diffuse = random();  // a corner of its own colour
          if (random.Pick(2) == 0) p.z = bottom ? 0.75f : 0.25f;
          if (random.Pick(8) == 0) p.rhw = bottom ? 0.5f : 1.0f;
        }
        list.insert(list.end(), v.begin(), v.end());
      }
      device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(list.size() / 3), list.data(),
                               sizeof(TLVertex));
    }
    std::vector<uint32_t> pixels = Pixels();
    texture->Release();
    EXPECT_EQ(device_->Release(), 0u);
    device_ = nullptr;
    return pixels;
  }
};

TEST_F(TrianglePairsFast, GiveTheReferencePixels) {
  for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
    for (uint32_t seed = 1; seed <= 10; ++seed) {
      ExpectFastMatchesReference([&](bool fast) { return Scene(seed, fast, format); },
                                 "format " + std::to_string(format) + " seed " + std::to_string(seed));
    }
  }
}

}  // namespace
