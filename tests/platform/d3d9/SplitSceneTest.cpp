// A queued scene cut into bands of rows, each drawn by its own thread, gives
// every pixel and depth value that one thread drawing it whole gives:
// triangles with sloped depth, perspective texture coordinates and shaded
// colours reach across band edges, blended, dithered and Z-tested.
#include "DeviceFixture.h"

namespace {

constexpr UINT kWidth = 72, kHeight = 61;  // 61 rows: the last band is short

class SplitScenes : public DeviceFixture {
 protected:
  // Answers the back buffer followed by the depth values of a scene of
  // random triangles, lines and quads drawn inside BeginScene and EndScene.
  std::vector<uint32_t> Draw(uint32_t seed, D3DFORMAT format) {
    Random random(seed);
    MakeDevice(kWidth, kHeight, format, D3DFMT_D16);
    IDirect3DTexture9* texture = MakeTexture(16, 16, random.Texels(256));
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF204060, 1.0f, 0);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device_->SetRenderState(D3DRS_DITHERENABLE, TRUE);
    device_->BeginScene();
    for (int i = 0; i < 80; ++i) {
      device_->SetTexture(0, random.Pick(4) == 0 ? nullptr : texture);
      const DWORD filter = random.Pick(2) ? D3DTEXF_LINEAR : D3DTEXF_POINT;
      device_->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
      device_->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
      device_->SetRenderState(D3DRS_ALPHABLENDENABLE, random.Pick(3) != 0);
      SetBlend(kBlendPresets[random.Pick(8)]);
      device_->SetRenderState(D3DRS_ALPHATESTENABLE, random.Pick(4) == 0);
      device_->SetRenderState(D3DRS_ALPHAREF, random() & 255);
      device_->SetRenderState(D3DRS_ZENABLE, random.Pick(2));
      device_->SetRenderState(D3DRS_ZFUNC, random.Pick(2) ? D3DCMP_LESSEQUAL : D3DCMP_GREATER);
      device_->SetRenderState(D3DRS_SPECULARENABLE, random.Pick(3) == 0);
      TLVertex v[4];
      for (TLVertex& corner : v) {
        corner = {random.Real(-10, kWidth + 10),
                  random.Real(-10, kHeight + 10),
                  random.Real(-0.1f, 1.1f),
                  random.Pick(2) ? 1.0f : random.Real(0.2f, 2.0f),
                  random() | (random.Pick(2) ? 0xFF000000u : 0),
                  random() & 0x3F3F3F,
                  random.Real(-1, 2),
                  random.Real(-1, 2)};
      }
      const int kind = random.Pick(4);
      if (kind == 0) {
        device_->DrawPrimitiveUP(D3DPT_LINELIST, 1, v, sizeof(TLVertex));
      } else if (kind == 1) {
        Quad(v[0].x, v[0].y, v[1].x, v[1].y, v[0].diffuse, v[0].z, v[0].u, v[0].v, v[1].u, v[1].v);
      } else {
        device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(TLVertex));
      }
    }
    device_->EndScene();
    std::vector<uint32_t> out = PixelsAndDepths();
    ReleaseDevice(texture);
    return out;
  }
};

TEST_F(SplitScenes, GiveThePixelsOfOneThread) {
  for (uint32_t seed = 1; seed <= 24; ++seed) {
    const D3DFORMAT format = seed % 2 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
    layer::d3d9control::UseRasterThreads(1);
    const std::vector<uint32_t> whole = Draw(seed, format);
    // 2 threads: bands of 11 rows; 3: 7 rows; 16: 4 rows.
    for (int threads : {2, 3, 16}) {
      layer::d3d9control::UseRasterThreads(threads, true);
      const std::vector<uint32_t> banded = Draw(seed, format);
      ASSERT_EQ(banded.size(), whole.size());
      int differing = 0;
      for (size_t i = 0; i < whole.size(); ++i) differing += banded[i] != whole[i];
      EXPECT_EQ(differing, 0) << "seed " << seed << " threads " << threads;
    }
  }
}

}  // namespace
