// The depth range, the Z test and the depth writes of whole spans: the
// values stored against the drawing rules, and the fast paths against the
// reference path, Z buffer and pixels alike.
#include "DeviceFixture.h"

#include <algorithm>

namespace {

class ZBuffer : public DeviceFixture {
 protected:
  std::vector<uint32_t> Depths() {
    IDirect3DSurface9* surface = nullptr;
    EXPECT_EQ(device_->GetDepthStencilSurface(&surface), D3D_OK);
    std::vector<uint32_t> values = layer::d3d9control::DepthValues(surface);
    surface->Release();
    return values;
  }

  // The back buffer's pixels and then the depths, once the texture and the
  // device are released.
  std::vector<uint32_t> PixelsDepthsAndRelease(IDirect3DTexture9* texture) {
    std::vector<uint32_t> out = Pixels();
    const std::vector<uint32_t> depths = Depths();
    out.insert(out.end(), depths.begin(), depths.end());
    ReleaseDevice(texture);
    return out;
  }

  // A quad from (x0, y0) to (x1, y1) with a depth at each corner (top left,
  // top right, bottom left, bottom right).
  void DepthQuad(float x0, float y0, float x1, float y1, const float (&z)[4], D3DCOLOR colour, float u1 = 1,
                 float v1 = 1) {
    TLVertex v[4] = {{x0, y1, z[2], 1, colour, 0, 0, v1},
                     {x0, y0, z[0], 1, colour, 0, 0, 0},
                     {x1, y1, z[3], 1, colour, 0, u1, v1},
                     {x1, y0, z[1], 1, colour, 0, u1, 0}};
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(TLVertex)), D3D_OK);
  }
};

constexpr UINT kWide = 80;
constexpr UINT kHigh = 8;

// Depth is the plane through the corners at each pixel centre, stored as
// round(z * the format's largest value). Over 64 columns from x = 3 (runs
// that start between vector steps and end in a tail) depth grows by 1/128 a
// column and 1/16 a row: z = (2x + 16y + 3) / 256.
TEST_F(ZBuffer, SlopedDepthIsStoredRoundedAtEachPixelCentre) {
  for (D3DFORMAT format : {D3DFMT_D16, D3DFMT_D24S8}) {
    const uint64_t largest = format == D3DFMT_D16 ? 0xFFFF : 0xFFFFFF;
    MakeDevice(kWide, kHigh, D3DFMT_X8R8G8B8, format);
    device_->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    DepthQuad(2.5f, -0.5f, 66.5f, 7.5f, {0.0f, 0.5f, 0.5f, 1.0f}, 0xFFFFFFFF);
    const std::vector<uint32_t> depths = Depths();
    for (uint64_t y = 0; y < kHigh; ++y) {
      for (uint64_t x = 0; x < kWide; ++x) {
        const bool inside = x >= 3 && x < 67;
        const uint64_t expected = inside ? ((2 * x + 16 * y + 3) * largest + 128) / 256 : largest;
        ASSERT_EQ(depths[y * kWide + x], expected) << "format " << format << " at " << x << "," << y;
      }
    }
    EXPECT_EQ(device_->Release(), 0u);
    device_ = nullptr;
  }
}

// z = (x - 19) / 32 at pixel centres runs from below 0 to above 1 along the
// row: only pixels with 0 <= z <= 1 are drawn, the ends included, with or
// without a Z buffer.
TEST_F(ZBuffer, PixelsWhoseDepthLeavesZeroToOneAreDiscardedAlongASlope) {
  for (D3DFORMAT format : {D3DFMT_UNKNOWN, D3DFMT_D16}) {
    MakeDevice(kWide, kHigh, D3DFMT_X8R8G8B8, format);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | (format != D3DFMT_UNKNOWN ? D3DCLEAR_ZBUFFER : 0), 0, 1.0f,
                   0);
    const float left = -16.5f / 32, right = 47.5f / 32;
    DepthQuad(2.5f, -0.5f, 66.5f, 7.5f, {left, right, left, right}, 0xFFFFFFFF);
    const std::vector<uint32_t> pixels = Pixels();
    for (int x = 0; x < static_cast<int>(kWide); ++x) {
      const bool drawn = x >= 19 && x <= 51;
      EXPECT_EQ(pixels[3 * kWide + x] & 0xFFFFFF, drawn ? 0xFFFFFFu : 0u)
          << "depth " << format << " at " << x;
    }
    EXPECT_EQ(device_->Release(), 0u);
    device_ = nullptr;
  }
}

// A fragment the alpha test drops writes no depth: columns of alpha 0 keep
// the cleared depth, and a later quad behind the drawn columns shows there only.
TEST_F(ZBuffer, FragmentsFailingTheAlphaTestWriteNoDepth) {
  MakeDevice(kWide, kHigh, D3DFMT_X8R8G8B8, D3DFMT_D16);
  std::vector<uint32_t> texels(64 * 8);
  for (size_t i = 0; i < texels.size(); ++i) texels[i] = (i % 64 / 3) % 2 == 0 ? 0xFFFF0000u : 0x00FF0000u;
  IDirect3DTexture9* texture = MakeTexture(64, 8, texels);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
  device_->SetTexture(0, texture);
  device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  device_->SetRenderState(D3DRS_ALPHAREF, 0x80);
  DepthQuad(-0.5f, -0.5f, 63.5f, 7.5f, {0.25f, 0.25f, 0.25f, 0.25f}, 0xFFFFFFFF);
  device_->SetTexture(0, nullptr);
  DepthQuad(-0.5f, -0.5f, 79.5f, 7.5f, {0.5f, 0.5f, 0.5f, 0.5f}, 0xFF0000FF);
  const std::vector<uint32_t> depths = Depths(), pixels = Pixels();
  const uint32_t quarter = (0xFFFF + 2) / 4, half = (0xFFFF + 1) / 2;  // round(0.25 max), round(0.5 max)
  for (UINT x = 0; x < kWide; ++x) {
    const bool red = x < 64 && (x / 3) % 2 == 0;
    EXPECT_EQ(depths[2 * kWide + x], red ? quarter : half) << x;
    EXPECT_EQ(pixels[2 * kWide + x] & 0xFFFFFF, red ? 0xFF0000u : 0x0000FFu) << x;
  }
  texture->Release();
}

// Random spans over a Z buffer with every Z function, depth writes on and
// off, constant and sloped depth reaching past 0 and 1, alpha tested or not,
// blended by presets with a fast store and without, on 32- and 16-bit
// targets: the fast paths give the reference path's Z buffer and pixels.
TEST_F(ZBuffer, FastPathsGiveTheReferenceDepthsAndPixels) {
  for (D3DFORMAT depthFormat : {D3DFMT_D16, D3DFMT_D24S8}) {
    for (D3DFORMAT target : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
      for (uint32_t seed = 1; seed <= 6; ++seed) {
        auto scene = [&](bool fast) {
          layer::d3d9control::UseFastSpans(fast);
          MakeDevice(160, 48, target, depthFormat);
          Random random(seed * 31 + target);
          IDirect3DTexture9* texture = MakeTexture(64, 32, random.Texels(64 * 32));
          device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF336699, 0.75f, 0);
          device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
          device_->SetRenderState(D3DRS_ALPHAREF, 0x80);
          device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
          for (int i = 0; i < 80; ++i) {
            device_->SetTexture(0, random.Pick(4) == 0 ? nullptr : texture);
            device_->SetRenderState(D3DRS_ZFUNC, static_cast<DWORD>(D3DCMP_NEVER + random.Pick(8)));
            device_->SetRenderState(D3DRS_ZWRITEENABLE, random.Pick(3) != 0);
            device_->SetRenderState(D3DRS_ZENABLE, random.Pick(6) != 0);
            device_->SetRenderState(D3DRS_ALPHATESTENABLE, random.Pick(2));
            device_->SetRenderState(D3DRS_ALPHABLENDENABLE, random.Pick(4) != 0);
            device_->SetRenderState(D3DRS_DITHERENABLE, random.Pick(2));
            // Half of the draws blend over or add, the presets with run stores.
            SetBlend(kBlendPresets[random.Pick(2) ? random.Pick(2) : random.Pick(8)]);
            // Depths on a coarse grid meet stored values exactly; sloped
            // ones (down the quad only, or free) also reach outside 0..1.
            const float level = static_cast<float>(random.Pick(9)) / 8;
            float z[4] = {level, level, level, level};
            const int slope = random.Pick(3);
            if (slope == 1) z[2] = z[3] = random.Real(-0.25f, 1.25f);
            if (slope == 2)
              for (float& corner : z) corner = random.Real(-0.25f, 1.25f);
            const float x = static_cast<float>(random.Pick(150) - 8) - 0.5f,
                        y = static_cast<float>(random.Pick(44) - 4) - 0.5f;
            const float w = static_cast<float>(random.Pick(140) + 1),
                        h = static_cast<float>(random.Pick(12) + 1);
            const D3DCOLOR colour = random.Pick(2) ? 0xFFFFFFFF : random();
            if (random.Pick(3) != 0) {
              DepthQuad(x, y, x + w, y + h, z, colour, w / 64, h / 32);
            } else {
              TLVertex v[3];
              for (int k = 0; k < 3; ++k)
                v[k] = TLVertex{random.Real(-8, 168), random.Real(-8, 56), z[k], 1, colour, 0,
                                random.Real(-1, 2),   random.Real(-1, 2)};
              device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(TLVertex));
            }
          }
          return PixelsDepthsAndRelease(texture);
        };
        ExpectFastMatchesReference(scene, "depth " + std::to_string(depthFormat) + " target " +
                                              std::to_string(target) + " seed " + std::to_string(seed));
      }
    }
  }
}

// Rows at one depth over stored depths just below, at and just above it
// (and at the ends of the range and around the middle of 16 bits), for
// every Z function with depth writes on and off: runs of every length up to
// past a chunk, at starts between vector steps, with all pixels candidates
// or only those an alpha test keeps. The fast paths give the reference
// path's Z buffer and pixels.
TEST_F(ZBuffer, RowsOfOneDepthGiveTheReferenceForEveryFunctionLengthAndMask) {
  constexpr UINT kRows = 72, kColumns = kRows + 8;
  for (D3DFORMAT format : {D3DFMT_D16, D3DFMT_D24S8}) {
    const uint32_t largest = format == D3DFMT_D16 ? 0xFFFF : 0xFFFFFF;
    for (uint32_t value : {0u, 1u, 0x7FFFu, 0x8000u, largest - 1, largest}) {
      for (DWORD func = D3DCMP_NEVER; func <= D3DCMP_ALWAYS; ++func) {
        for (bool write : {false, true}) {
          auto scene = [&](bool fast) {
            layer::d3d9control::UseFastSpans(fast);
            MakeDevice(kColumns, kRows, D3DFMT_X8R8G8B8, format);
            Random random(value * 13 + func * 2 + write);
            IDirect3DTexture9* holes = MakeTexture(64, 64, random.Texels(64 * 64));
            device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF336699, 1.0f, 0);
            // Columns of stored depths, one to three wide.
            const uint32_t levels[] = {
                value == 0 ? 0 : value - 1, value, std::min(value + 1, largest), 0, 0x7FFF, 0x8000, largest};
            device_->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
            for (UINT x = 0; x < kColumns;) {
              const float z = static_cast<float>(levels[random.Pick(7)]) / static_cast<float>(largest);
              const UINT w = std::min<UINT>(1 + random.Pick(3), kColumns - x);
              DepthQuad(x - 0.5f, -0.5f, x + w - 0.5f, kRows - 0.5f, {z, z, z, z}, 0xFF000000);
              x += w;
            }
            device_->SetRenderState(D3DRS_ZFUNC, func);
            device_->SetRenderState(D3DRS_ZWRITEENABLE, write);
            device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
            device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
            device_->SetRenderState(D3DRS_ALPHAREF, 0x80);
            const float z = static_cast<float>(value) / static_cast<float>(largest);
            for (UINT row = 0; row < kRows; ++row) {
              device_->SetTexture(0, row % 2 == 0 ? nullptr : holes);
              const float x = static_cast<float>(row % 5), y = static_cast<float>(row);
              DepthQuad(x - 0.5f, y - 0.5f, x + row + 0.5f, y + 0.5f, {z, z, z, z}, 0xFFFFFFFF);
            }
            return PixelsDepthsAndRelease(holes);
          };
          ExpectFastMatchesReference(scene, "depth " + std::to_string(format) + " value " +
                                                std::to_string(value) + " function " + std::to_string(func) +
                                                " write " + std::to_string(write));
        }
      }
    }
  }
}

}  // namespace
