// Draws inside a scene wait until their pixels are needed, and the parts of
// them that later opaque rectangles paint over are left out: a scene of
// stacked rectangles (opaque and not, stretched, tiled, blended, alpha-tested)
// with triangles, lines and depth-tested draws among them gives every pixel
// and depth value that the same draws give outside a scene, one at a time,
// whether one thread draws the scene or several draw it in bands.
#include "DeviceFixture.h"

#include <cstring>

namespace {

constexpr UINT kWidth = 96, kHeight = 64;
constexpr UINT kAtlas = 32;  // the atlas's left half opaque, its right half partly clear

struct SceneDraw {
  enum Kind { kQuad, kTriangle, kLine, kTexelChange } kind;
  float x0, y0, x1, y1;
  D3DCOLOR colour;
  int texture;  // 0: none, 1: the atlas, 2: the opaque texture
  float u0, v0, u1, v1;
  DWORD filter, address, blend, alphaTest, alphaRef, zEnable;
  uint32_t texel;  // kTexelChange: the new texel at (u0, v0) of the atlas
};

// Mostly rectangles that could hide what is under them, many of them large.
SceneDraw RandomDraw(Random& random) {
  SceneDraw d{};
  const int kind = random.Pick(20);
  d.kind = kind < 15   ? SceneDraw::kQuad
           : kind < 17 ? SceneDraw::kTriangle
           : kind < 19 ? SceneDraw::kLine
                       : SceneDraw::kTexelChange;
  const bool whole = random.Pick(3) == 0;
  const auto at = [&](float limit) {
    const float v = random.Real(-8, limit + 8);
    return whole ? std::floor(v) : random.Pick(2) ? std::floor(v) + 0.5f : v;
  };
  d.x0 = at(kWidth), d.x1 = at(kWidth), d.y0 = at(kHeight), d.y1 = at(kHeight);
  if (d.x0 > d.x1) std::swap(d.x0, d.x1);
  if (d.y0 > d.y1) std::swap(d.y0, d.y1);
  static constexpr D3DCOLOR kColours[] = {0xFFFFFFFF, 0xFF808080, 0x80FFFFFF, 0x00FFFFFF};
  d.colour = random.Pick(3) == 0 ? (random() | (random.Pick(2) ? 0xFF000000u : 0)) : kColours[random.Pick(4)];
  d.texture = random.Pick(3);
  // Within the atlas's opaque half, 1:1 or stretched, or anywhere (wrapped,
  // clamped, mirrored or on the border).
  const bool opaqueHalf = random.Pick(2) == 0;
  const float span = opaqueHalf ? 0.5f : 2.0f;
  d.u0 = opaqueHalf ? random.Real(0, 0.2f) : random.Real(-1, 1);
  d.v0 = opaqueHalf ? random.Real(0, 0.5f) : random.Real(-1, 1);
  d.u1 = random.Pick(3) == 0 ? d.u0 + (d.x1 - d.x0) / kAtlas : d.u0 + random.Real(0, span - d.u0);
  d.v1 = random.Pick(3) == 0 ? d.v0 + (d.y1 - d.y0) / kAtlas : d.v0 + random.Real(0, span - d.v0);
  if (opaqueHalf) d.u1 = std::min(d.u1, 0.5f), d.v1 = std::min(d.v1, 1.0f);
  d.filter = random.Pick(2) ? D3DTEXF_LINEAR : D3DTEXF_POINT;
  static constexpr DWORD kAddress[] = {D3DTADDRESS_WRAP, D3DTADDRESS_CLAMP, D3DTADDRESS_MIRROR,
                                       D3DTADDRESS_BORDER};
  d.address = kAddress[random.Pick(4)];
  d.blend = static_cast<DWORD>(random.Pick(5));
  d.alphaTest = random.Pick(4) == 0;
  d.alphaRef = random.Pick(2) ? 1 : random() & 255;
  d.zEnable = random.Pick(6) == 0;
  d.texel = random() | (random.Pick(2) ? 0xFF000000u : 0);
  return d;
}

class QueuedScenes : public DeviceFixture {
 protected:
  // Draws the scene inside BeginScene and EndScene or outside any scene;
  // answers the back buffer followed by the depth values.
  std::vector<uint32_t> Draw(const std::vector<SceneDraw>& draws, D3DFORMAT format, bool scene,
                             const std::vector<uint32_t>& atlasTexels, UINT width = kWidth, UINT height = kHeight) {
    MakeDevice(width, height, format, D3DFMT_D16);
    IDirect3DTexture9* atlas = MakeTexture(kAtlas, kAtlas, atlasTexels);
    IDirect3DTexture9* opaque = MakeTexture(16, 16, std::vector<uint32_t>(256, 0xFF3070B0));
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF204060, 0.75f, 0);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device_->SetSamplerState(0, D3DSAMP_BORDERCOLOR, 0x80FF0000);
    if (scene) device_->BeginScene();
    for (const SceneDraw& d : draws) {
      if (d.kind == SceneDraw::kTexelChange) {
        // Mid-scene: the draws before it still read the old texel.
        D3DLOCKED_RECT locked;
        const RECT one{LONG(d.u0 * 31), LONG(d.v0 * 31), LONG(d.u0 * 31) + 1, LONG(d.v0 * 31) + 1};
        if (one.left < 0 || one.top < 0 || atlas->LockRect(0, &locked, &one, 0) != D3D_OK) continue;
        std::memcpy(locked.pBits, &d.texel, 4);
        atlas->UnlockRect(0);
        continue;
      }
      Apply(d, d.texture == 1 ? atlas : d.texture == 2 ? opaque : nullptr);
      if (d.kind == SceneDraw::kQuad) {
        Quad(d.x0, d.y0, d.x1, d.y1, d.colour, 0.25f, d.u0, d.v0, d.u1, d.v1);
      } else if (d.kind == SceneDraw::kTriangle) {
        const TLVertex v[3] = {{d.x0, d.y0, 0.25f, 1, d.colour, 0, d.u0, d.v0},
                               {d.x1, d.y0, 0.25f, 1, d.colour, 0, d.u1, d.v0},
                               {d.x0, d.y1, 0.25f, 1, d.colour, 0, d.u0, d.v1}};
        device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(TLVertex));
      } else {
        const TLVertex v[2] = {{d.x0, d.y0, 0.25f, 1, d.colour, 0, d.u0, d.v0},
                               {d.x1, d.y1, 0.25f, 1, d.colour, 0, d.u1, d.v1}};
        device_->DrawPrimitiveUP(D3DPT_LINELIST, 1, v, sizeof(TLVertex));
      }
    }
    if (scene) device_->EndScene();
    std::vector<uint32_t> out = PixelsAndDepths();
    opaque->Release();
    ReleaseDevice(atlas);
    return out;
  }

  // The atlas's texels: its left half opaque, its right half partly clear.
  static std::vector<uint32_t> Atlas(Random& random) {
    std::vector<uint32_t> atlas = random.Texels(kAtlas * kAtlas);
    for (UINT y = 0; y < kAtlas; ++y)
      for (UINT x = 0; x < kAtlas / 2; ++x) atlas[y * kAtlas + x] |= 0xFF000000u;
    return atlas;
  }

  // The scene gives every pixel and depth inside a scene that it gives
  // outside one, with and without AVX2, on the round's format.
  void ExpectTheSamePixels(const std::vector<SceneDraw>& draws, const std::vector<uint32_t>& atlas, int round,
                           UINT width = kWidth, UINT height = kHeight) {
    static constexpr D3DFORMAT kFormats[] = {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8};
    const D3DFORMAT format = kFormats[round % 3];
    for (bool avx2 : {true, false}) {
      layer::d3d9control::UseAvx2(avx2);
      const std::vector<uint32_t> oneByOne = Draw(draws, format, false, atlas, width, height);
      // On one thread, and cut into bands of 8 rows drawn by three.
      for (int threads : {1, 3}) {
        layer::d3d9control::UseRasterThreads(threads, true);
        const std::vector<uint32_t> queued = Draw(draws, format, true, atlas, width, height);
        ASSERT_EQ(queued.size(), oneByOne.size());
        int differing = 0;
        for (size_t i = 0; i < queued.size(); ++i) differing += queued[i] != oneByOne[i];
        EXPECT_EQ(differing, 0) << "round " << round << " format " << format << " avx2 " << avx2
                                << " threads " << threads;
      }
      layer::d3d9control::UseRasterThreads(0);
    }
  }

  void Apply(const SceneDraw& d, IDirect3DTexture9* texture) {
    device_->SetTexture(0, texture);
    device_->SetSamplerState(0, D3DSAMP_MINFILTER, d.filter);
    device_->SetSamplerState(0, D3DSAMP_MAGFILTER, d.filter);
    device_->SetSamplerState(0, D3DSAMP_ADDRESSU, d.address);
    device_->SetSamplerState(0, D3DSAMP_ADDRESSV, d.address);
    // Unblended, blended over (by alpha or premultiplied), copied, added.
    static constexpr BlendPreset kBlends[] = {{D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_ZERO},
                                              {D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
                                              {D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_INVSRCALPHA},
                                              {D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_ZERO},
                                              {D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_ONE}};
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, d.blend != 0);
    SetBlend(kBlends[d.blend]);
    device_->SetRenderState(D3DRS_ALPHATESTENABLE, d.alphaTest);
    device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    device_->SetRenderState(D3DRS_ALPHAREF, d.alphaRef);
    device_->SetRenderState(D3DRS_ZENABLE, d.zEnable);
    device_->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  }
};

TEST_F(QueuedScenes, GiveThePixelsOfTheDrawsOneByOne) {
  Random random(61);
  for (int round = 0; round < 60; ++round) {
    const std::vector<uint32_t> atlas = Atlas(random);
    std::vector<SceneDraw> draws(40);
    for (SceneDraw& d : draws) d = RandomDraw(random);
    ExpectTheSamePixels(draws, atlas, round);
  }
}

// Windows stacked as a play screen stacks them: opaque rectangles on whole
// and half pixels, each with small draws on it (glyphs, icons, lines), on a
// target whose sides are no multiple of the cover map's tiles.
TEST_F(QueuedScenes, GiveThePixelsOfStackedWindowsOneByOne) {
  constexpr UINT kOddWidth = 90, kOddHeight = 61;
  Random random(6161);
  for (int round = 0; round < 40; ++round) {
    const std::vector<uint32_t> atlas = Atlas(random);
    std::vector<SceneDraw> draws;
    for (int window = 0; window < 12; ++window) {
      SceneDraw w = RandomDraw(random);
      w.kind = SceneDraw::kQuad;
      w.colour = random.Pick(2) ? 0xFFFFFFFF : 0xFF000000u | random();
      w.texture = random.Pick(3) == 0 ? 0 : 2;
      w.blend = static_cast<DWORD>(random.Pick(3));
      w.alphaTest = w.zEnable = false;
      const float half = random.Pick(3) == 0 ? 0.5f : 0.0f;
      w.x0 = float(random.Pick(kOddWidth)) - 8 + half, w.y0 = float(random.Pick(kOddHeight)) - 8 + half;
      w.x1 = w.x0 + float(16 + random.Pick(48)), w.y1 = w.y0 + float(8 + random.Pick(40));
      draws.push_back(w);
      for (int n = random.Pick(6); n > 0; --n) {
        SceneDraw d = RandomDraw(random);
        d.x0 = random.Real(w.x0 - 4, w.x1), d.y0 = random.Real(w.y0 - 4, w.y1);
        d.x1 = d.x0 + random.Real(1, 18), d.y1 = d.y0 + random.Real(1, 18);
        if (d.kind == SceneDraw::kTexelChange) d.kind = SceneDraw::kQuad;
        draws.push_back(d);
      }
    }
    ExpectTheSamePixels(draws, atlas, round, kOddWidth, kOddHeight);
  }
}

// A lock reads the scene's pixels as drawn so far, and a draw outside a scene
// lands after the queued ones.
TEST_F(QueuedScenes, ShowTheirPixelsToALockAndToLaterDraws) {
  MakeDevice(kWidth, kHeight, D3DFMT_X8R8G8B8);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  device_->BeginScene();
  ASSERT_EQ(Quad(0, 0, 64, 64, 0xFF112233), D3D_OK);
  EXPECT_EQ(Pixels()[0] & 0xFFFFFF, 0x112233u);
  ASSERT_EQ(Quad(0, 0, 64, 64, 0xFF445566), D3D_OK);
  device_->EndScene();
  ASSERT_EQ(Quad(0, 0, 32, 32, 0xFF778899), D3D_OK);
  const std::vector<uint32_t> pixels = Pixels();
  EXPECT_EQ(pixels[0] & 0xFFFFFF, 0x778899u);
  EXPECT_EQ(pixels[40] & 0xFFFFFF, 0x445566u);
  EXPECT_EQ(pixels[80] & 0xFFFFFF, 0u);
}

}  // namespace
