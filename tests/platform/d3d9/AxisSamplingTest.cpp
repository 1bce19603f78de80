// Rectangles and triangles whose texture coordinates follow the screen axes
// (scaled, mirrored, at sub-texel offsets, under every address mode) give
// the reference path's pixels on the fast paths, for each texture format.
#include "DeviceFixture.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr UINT kTexWidth = 16;
constexpr UINT kTexHeight = 8;

// Texel words of a texture format with alpha in blocks of eight texels: all
// clear, all opaque or mixed, so that whole vector groups take each case.
std::vector<uint32_t> BlockTexels(Random& random, D3DFORMAT format, UINT width, UINT height) {
  const uint32_t alphaMask = format == D3DFMT_A8R8G8B8   ? 0xFF000000u
                             : format == D3DFMT_A1R5G5B5 ? 0x8000u
                                                         : 0xF000u;
  const uint32_t colourMask = format == D3DFMT_A8R8G8B8 ? 0x00FFFFFFu : 0xFFFFu & ~alphaMask;
  std::vector<uint32_t> texels(width * height);
  for (size_t block = 0; block < texels.size(); block += 8) {
    const int kind = random.Pick(3);
    for (size_t i = block; i < block + 8; ++i) {
      const uint32_t alpha = kind == 0 ? 0 : kind == 1 ? alphaMask : random() & alphaMask;
      texels[i] = (random() & colourMask) | alpha;
    }
  }
  return texels;
}

IDirect3DTexture9* MakeFormatTexture(IDirect3DDevice9* device, D3DFORMAT format, UINT width, UINT height,
                                     const std::vector<uint32_t>& words) {
  IDirect3DTexture9* texture = nullptr;
  EXPECT_EQ(device->CreateTexture(width, height, 1, 0, format, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
  D3DLOCKED_RECT locked;
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  const size_t bytes = format == D3DFMT_A8R8G8B8 ? 4 : 2;
  for (UINT y = 0; y < height; ++y) {
    auto* row = static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch;
    for (UINT x = 0; x < width; ++x) std::memcpy(row + x * bytes, &words[y * width + x], bytes);
  }
  texture->UnlockRect(0);
  return texture;
}

// Texture coordinates over a screen length: 1:1, magnified (3 times: every
// third pixel centre on a texel centre), minified or stretched many times,
// either way round.
float Extent(Random& random, float pixels, float texels) {
  constexpr float kScales[] = {1.0f, 1.0f, 0.5f, 2.0f, 1.0f / 23.0f, 3.25f, 1.0f / 3.0f};
  const float scale = kScales[random.Pick(7)];
  return (random.Pick(2) ? -1.0f : 1.0f) * pixels * scale / texels;
}

// A texture coordinate at a whole texel (the 1:1 cases) or anywhere.
float Origin(Random& random, float texels) {
  const float whole = static_cast<float>(random.Pick(static_cast<int>(3 * texels))) - texels;
  return (random.Pick(2) ? whole : whole + random.Real(0, 1)) / texels;
}

class AxisSampling : public DeviceFixture {
 protected:
  std::vector<uint32_t> Scene(uint32_t seed, bool fast, D3DFORMAT target, D3DFORMAT textureFormat,
                              UINT texWidth = kTexWidth, UINT texHeight = kTexHeight, int positionSteps = 8) {
    layer::d3d9control::UseFastSpans(fast);
    MakeDevice(64, 48, target);
    Random random(seed);
    IDirect3DTexture9* texture = MakeFormatTexture(device_, textureFormat, texWidth, texHeight,
                                                   BlockTexels(random, textureFormat, texWidth, texHeight));
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699, 1.0f, 0);
    device_->SetTexture(0, texture);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    const DWORD modes[] = {D3DTADDRESS_WRAP, D3DTADDRESS_MIRROR, D3DTADDRESS_CLAMP, D3DTADDRESS_BORDER,
                           D3DTADDRESS_MIRRORONCE};
    for (int i = 0; i < 50; ++i) {
      const DWORD filter = random.Pick(3) ? D3DTEXF_LINEAR : D3DTEXF_POINT;
      device_->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
      device_->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
      device_->SetSamplerState(0, D3DSAMP_ADDRESSU, modes[random.Pick(5)]);
      device_->SetSamplerState(0, D3DSAMP_ADDRESSV, modes[random.Pick(5)]);
      device_->SetSamplerState(0, D3DSAMP_BORDERCOLOR, random());
      device_->SetRenderState(D3DRS_ALPHABLENDENABLE, random.Pick(4) != 0);
      SetBlend(kBlendPresets[random.Pick(3) ? 0 : random.Pick(8)]);
      // A few colours again and again, as a UI draws them.
      const D3DCOLOR colours[] = {0xFFFFFFFFu, 0xFF6080A0u, 0x80FFFFFFu, 0xC0304050u};
      const D3DCOLOR diffuse = colours[random.Pick(4)];
      // Positions in steps of 1/positionSteps pixel.
      const int steps = positionSteps;
      const float x = static_cast<float>(random.Pick(60 * steps) - 4 * steps) / steps - 0.5f;
      const float y = static_cast<float>(random.Pick(44 * steps) - 4 * steps) / steps - 0.5f;
      const float w = static_cast<float>(random.Pick(40) + 1), h = static_cast<float>(random.Pick(30) + 1);
      const float texW = static_cast<float>(texWidth), texH = static_cast<float>(texHeight);
      const float u0 = Origin(random, texW), v0 = Origin(random, texH);
      const float u1 = u0 + Extent(random, w, texW), v1 = v0 + Extent(random, h, texH);
      TLVertex v[4] = {{x, y + h, 0.5f, 1, diffuse, 0, u0, v1},
                       {x, y, 0.5f, 1, diffuse, 0, u0, v0},
                       {x + w, y + h, 0.5f, 1, diffuse, 0, u1, v1},
                       {x + w, y, 0.5f, 1, diffuse, 0, u1, v0}};
      if (random.Pick(3) != 0) {
        device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(TLVertex));
      } else {
        const int skip = random.Pick(4);  // one of the rectangle's four halves
        TLVertex corners[3];
        for (int k = 0, c = 0; k < 4; ++k)
          if (k != skip) corners[c++] = v[k];
        device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, corners, sizeof(TLVertex));
      }
    }
    return PixelsAndRelease(texture);
  }
};

TEST_F(AxisSampling, GivesTheReferencePixelsForEachTextureFormatAndTarget) {
  for (D3DFORMAT textureFormat : {D3DFMT_A8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4}) {
    for (D3DFORMAT target : {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5}) {
      for (uint32_t seed = 1; seed <= 8; ++seed) {
        ExpectFastMatchesReference([&](bool fast) { return Scene(seed, fast, target, textureFormat); },
                                   "texture " + std::to_string(textureFormat) + " target " +
                                       std::to_string(target) + " seed " + std::to_string(seed));
      }
    }
  }
}

// A texture wider than the vector steps' window of sixteen texels: stretched
// rows read their texels inside it, side by side or spread, near its edges
// and across them; at whole pixel positions, rows and columns land on texel
// centres.
TEST_F(AxisSampling, StretchesOverAWideTextureGiveTheReferencePixels) {
  for (D3DFORMAT target : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
    for (uint32_t seed = 1; seed <= 8; ++seed) {
      const int steps = seed % 2 == 0 ? 1 : 8;
      ExpectFastMatchesReference(
          [&](bool fast) { return Scene(seed, fast, target, D3DFMT_A8R8G8B8, 64, 32, steps); },
          "target " + std::to_string(target) + " seed " + std::to_string(seed));
    }
  }
}

// Columns one to one on texel centres while the rows stretch or shrink, as
// window edges are drawn: blended over 32-bit targets, at widths that reach
// whole vector steps and the rest, with rows reaching past the texture's top
// and bottom under each address mode.
TEST_F(AxisSampling, SideBySideColumnsWithScaledRowsGiveTheReferencePixels) {
  struct Case {
    float rowsPerTexel;
    DWORD filter;
    DWORD addressV;
  };
  const Case cases[] = {
      {17.6f, D3DTEXF_LINEAR, D3DTADDRESS_CLAMP},      {17.6f, D3DTEXF_POINT, D3DTADDRESS_WRAP},
      {3.25f, D3DTEXF_LINEAR, D3DTADDRESS_BORDER},     {0.5f, D3DTEXF_LINEAR, D3DTADDRESS_MIRROR},
      {1.0f / 3.0f, D3DTEXF_LINEAR, D3DTADDRESS_WRAP}, {2.0f, D3DTEXF_POINT, D3DTADDRESS_BORDER}};
  constexpr UINT kWide = 32;
  for (const Case& c : cases) {
    for (D3DFORMAT target : {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8}) {
      auto scene = [&](bool fast) {
        layer::d3d9control::UseFastSpans(fast);
        MakeDevice(64, 48, target);
        Random random(11);
        IDirect3DTexture9* texture =
            MakeFormatTexture(device_, D3DFMT_A8R8G8B8, kWide, kTexHeight,
                              BlockTexels(random, D3DFMT_A8R8G8B8, kWide, kTexHeight));
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0x80336699, 1.0f, 0);
        device_->SetTexture(0, texture);
        device_->SetSamplerState(0, D3DSAMP_MINFILTER, c.filter);
        device_->SetSamplerState(0, D3DSAMP_MAGFILTER, c.filter);
        device_->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        device_->SetSamplerState(0, D3DSAMP_ADDRESSV, c.addressV);
        device_->SetSamplerState(0, D3DSAMP_BORDERCOLOR, 0x80FF0000);
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        SetBlend(kBlendPresets[0]);
        const int widths[] = {1, 3, 8, 9, 16, 20};
        for (int i = 0; i < 6; ++i) {
          const float x = static_cast<float>(1 + 10 * i) - 0.5f, w = static_cast<float>(widths[i]);
          const float u0 = static_cast<float>(random.Pick(kWide - widths[i] + 1)) / kWide;
          const float v0 = random.Real(-0.3f, 0.3f), h = 44;
          EXPECT_EQ(Quad(x, 1.5f, x + w, 1.5f + h, 0xFFFFFFFF, 0.5f, u0, v0, u0 + w / kWide,
                         v0 + h / c.rowsPerTexel / kTexHeight),
                    D3D_OK);
        }
        return PixelsAndRelease(texture);
      };
      ExpectFastMatchesReference(scene,
                                 "case " + std::to_string(&c - cases) + " target " + std::to_string(target));
    }
  }
}

// 1:1 quads mirrored along either axis read the texture backwards: point
// and bilinear both land on texel centres, inside the texture and across its
// edges under each address mode.
TEST_F(AxisSampling, MirroredOneToOneQuadsReadTheTextureBackwards) {
  struct Case {
    bool mirrorU, mirrorV;
    float shiftU;  // texels the quad's u range moves (crossing the texture's edge)
    DWORD address;
  };
  const Case cases[] = {{true, false, 0, D3DTADDRESS_CLAMP},  {false, true, 0, D3DTADDRESS_CLAMP},
                        {true, true, 0, D3DTADDRESS_WRAP},    {true, false, 5, D3DTADDRESS_WRAP},
                        {true, false, -3, D3DTADDRESS_CLAMP}, {true, true, 7, D3DTADDRESS_BORDER},
                        {true, false, 4, D3DTADDRESS_MIRROR}};
  for (const Case& c : cases) {
    for (DWORD filter : {D3DTEXF_POINT, D3DTEXF_LINEAR}) {
      std::vector<uint32_t> texels;
      auto scene = [&](bool fast) {
        layer::d3d9control::UseFastSpans(fast);
        MakeDevice(24, 12);
        Random random(7);
        texels = random.Texels(kTexWidth * kTexHeight);
        for (uint32_t& t : texels) t |= 0xFF000000u;
        IDirect3DTexture9* texture = MakeTexture(kTexWidth, kTexHeight, texels);
        device_->SetTexture(0, texture);
        device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device_->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
        device_->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
        device_->SetSamplerState(0, D3DSAMP_ADDRESSU, c.address);
        device_->SetSamplerState(0, D3DSAMP_ADDRESSV, c.address);
        device_->SetSamplerState(0, D3DSAMP_BORDERCOLOR, 0xFF0000FF);
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699, 1.0f, 0);
        const float u0 = c.shiftU / kTexWidth, u1 = u0 + 1;
        EXPECT_EQ(
            Quad(2 - 0.5f, 1 - 0.5f, 2 + kTexWidth - 0.5f, 1 + kTexHeight - 0.5f, 0xFFFFFFFF, 0.5f,
                 c.mirrorU ? u1 : u0, c.mirrorV ? 1.0f : 0.0f, c.mirrorU ? u0 : u1, c.mirrorV ? 0.0f : 1.0f),
            D3D_OK);
        return PixelsAndRelease(texture);
      };
      const std::string what = "case " + std::to_string(&c - cases) + " filter " + std::to_string(filter);
      ExpectFastMatchesReference(scene, what);
      if (c.shiftU != 0) continue;
      const std::vector<uint32_t> pixels = scene(true);
      for (UINT y = 0; y < kTexHeight; ++y) {
        for (UINT x = 0; x < kTexWidth; ++x) {
          const UINT i = c.mirrorU ? kTexWidth - 1 - x : x, j = c.mirrorV ? kTexHeight - 1 - y : y;
          ASSERT_EQ(pixels[(y + 1) * 24 + x + 2], texels[j * kTexWidth + i])
              << what << " at " << x << "," << y;
        }
      }
    }
  }
}

// 1:1 quads at sub-pixel offsets along both axes, as walking characters are
// drawn: bilinear filtering mixes four texels a pixel with both weights at
// once, and columns of weight 0 may sit among them. Textures narrower and
// wider than the vector steps' window of sixteen texels, with clear and
// opaque texels side by side, alpha tested as the field's layers are or
// blended; every address mode, over 32-bit and 16-bit targets.
TEST_F(AxisSampling, OneToOneQuadsAtSubPixelOffsetsFilterFourTexelsAsTheReference) {
  struct Case {
    float dx, dy;  // the quad's offset from the pixel grid
    UINT texWidth;
    DWORD address;
    bool alphaTest;
  };
  const Case cases[] = {
      {0.25f, 0.5f, 32, D3DTADDRESS_WRAP, true},     {0.5f, 0.125f, 32, D3DTADDRESS_CLAMP, false},
      {0.875f, 0.75f, 16, D3DTADDRESS_MIRROR, true}, {0.0f, 0.375f, 64, D3DTADDRESS_WRAP, false},
      {0.625f, 0.0f, 64, D3DTADDRESS_BORDER, true},  {0.3f, 0.7f, 8, D3DTADDRESS_CLAMP, true}};
  for (const Case& c : cases) {
    for (D3DFORMAT target : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
      auto scene = [&](bool fast) {
        layer::d3d9control::UseFastSpans(fast);
        MakeDevice(64, 48, target);
        Random random(5);
        IDirect3DTexture9* texture = MakeFormatTexture(device_, D3DFMT_A8R8G8B8, c.texWidth, 16,
                                                       BlockTexels(random, D3DFMT_A8R8G8B8, c.texWidth, 16));
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699, 1.0f, 0);
        device_->SetTexture(0, texture);
        device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        device_->SetSamplerState(0, D3DSAMP_ADDRESSU, c.address);
        device_->SetSamplerState(0, D3DSAMP_ADDRESSV, c.address);
        device_->SetSamplerState(0, D3DSAMP_BORDERCOLOR, 0x80FF0000);
        device_->SetRenderState(D3DRS_ALPHATESTENABLE, c.alphaTest);
        device_->SetRenderState(D3DRS_ALPHAREF, 0x80);
        device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, !c.alphaTest);
        SetBlend(kBlendPresets[0]);
        const float w = static_cast<float>(std::min<UINT>(c.texWidth, 40)), h = 16;
        for (int i = 0; i < 3; ++i) {
          const float x = static_cast<float>(1 + 20 * i) + c.dx - 0.5f,
                      y = static_cast<float>(2 + 14 * i) + c.dy - 0.5f;
          EXPECT_EQ(Quad(x, y, x + w, y + h, 0xFFFFFFFF, 0.5f, 0, 0, w / c.texWidth, 1), D3D_OK);
        }
        return PixelsAndRelease(texture);
      };
      ExpectFastMatchesReference(scene,
                                 "case " + std::to_string(&c - cases) + " target " + std::to_string(target));
    }
  }
}

// Texels in stretches of one to twelve: all zero (a sprite's clear parts),
// opaque, or of any alpha, so that vector groups of eight meet zero texels
// only, none, or both.
std::vector<uint32_t> SpriteTexels(Random& random, UINT width, UINT height) {
  std::vector<uint32_t> texels(width * height);
  for (size_t i = 0; i < texels.size();) {
    const int kind = random.Pick(3);
    for (size_t end = std::min(texels.size(), i + 1 + random.Pick(12)); i < end; ++i)
      texels[i] = kind == 0 ? 0 : kind == 1 ? random() | 0xFF000000u : random();
  }
  return texels;
}

// 1:1 runs at sub-texel offsets filter texels a column apart with one
// weight, but where they wrap round a repeated texture: at a run's first
// column, at its last, or within it, once or several times. Widths below,
// at and past whole vector steps; columns of weight 0 among stretches;
// runs a little longer or shorter than their texels, whose columns step one
// texel at a time with changing weights, or with one weight for a stretch
// of columns and the next by one more or less; and triangles, whose rows
// start anywhere among the columns.
TEST_F(AxisSampling, OneToOneRunsWrappingRoundTheTextureFilterAsTheReference) {
  struct Case {
    float dx, dy;  // the quad's offset from the pixel grid
    UINT texWidth;
    float u0, texels;  // the run's texels (from, how many)
    float width;
    DWORD address;
  };
  const Case cases[] = {{0.25f, 0.5f, 32, 0, 32, 32, D3DTADDRESS_WRAP},
                        {0.75f, 0.0f, 32, 0, 32, 32, D3DTADDRESS_WRAP},
                        {0.5f, 0.25f, 16, 3, 40, 40, D3DTADDRESS_WRAP},
                        {0.0f, 0.25f, 32, 5, 40, 40, D3DTADDRESS_WRAP},
                        {0.125f, 0.625f, 64, 10, 17, 17, D3DTADDRESS_WRAP},
                        {0.375f, 0.0f, 32, 0, 9, 9, D3DTADDRESS_MIRROR},
                        {0.875f, 0.5f, 32, 28, 7, 7, D3DTADDRESS_WRAP},
                        {0.625f, 0.75f, 8, 0, 8, 8, D3DTADDRESS_WRAP},
                        {0.25f, 0.125f, 16, 14, 23, 23, D3DTADDRESS_CLAMP},
                        {0.5f, 0.5f, 64, 30, 33, 33, D3DTADDRESS_WRAP},
                        {0.25f, 0.5f, 64, 2, 37, 40, D3DTADDRESS_WRAP},
                        {0.75f, 0.25f, 64, 2, 43, 40, D3DTADDRESS_CLAMP},
                        {0.25f, 0.5f, 32, 0, 48.02f, 48, D3DTADDRESS_WRAP},
                        {0.625f, 0.0f, 32, 3, 47.98f, 48, D3DTADDRESS_WRAP}};
  for (const Case& c : cases) {
    for (D3DFORMAT target : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
      for (bool alphaTest : {false, true}) {
        auto scene = [&](bool fast) {
          layer::d3d9control::UseFastSpans(fast);
          MakeDevice(64, 48, target);
          Random random(9);
          IDirect3DTexture9* texture = MakeFormatTexture(device_, D3DFMT_A8R8G8B8, c.texWidth, 16,
                                                         SpriteTexels(random, c.texWidth, 16));
          device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699, 1.0f, 0);
          device_->SetTexture(0, texture);
          device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
          device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
          device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
          device_->SetSamplerState(0, D3DSAMP_ADDRESSU, c.address);
          device_->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
          device_->SetRenderState(D3DRS_ALPHATESTENABLE, alphaTest);
          device_->SetRenderState(D3DRS_ALPHAREF, 0x01);
          device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
          device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
          SetBlend(kBlendPresets[0]);
          const float u0 = c.u0 / c.texWidth, u1 = (c.u0 + c.texels) / c.texWidth, h = 16;
          const float x = 2 + c.dx - 0.5f, y = 2 + c.dy - 0.5f;
          EXPECT_EQ(Quad(x, y, x + c.width, y + h, 0xFFFFFFFF, 0.5f, u0, 0, u1, 1), D3D_OK);
          const float ty = y + 24;
          TLVertex corners[3] = {{x, ty, 0.5f, 1, 0xFFFFFFFF, 0, u0, 0},
                                 {x + c.width, ty, 0.5f, 1, 0xFFFFFFFF, 0, u1, 0},
                                 {x + c.width, ty + h, 0.5f, 1, 0xFFFFFFFF, 0, u1, 1}};
          device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, corners, sizeof(TLVertex));
          return PixelsAndRelease(texture);
        };
        ExpectFastMatchesReference(scene, "case " + std::to_string(&c - cases) + " target " +
                                              std::to_string(target) + " alpha test " +
                                              std::to_string(alphaTest));
      }
    }
  }
}

}  // namespace
