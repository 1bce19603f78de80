// A queued scene cut into bands of rows, each drawn by its own thread, gives
// every pixel and depth value that one thread drawing it whole gives:
// triangles with sloped depth, perspective texture coordinates and shaded
// colours reach across band edges, blended, dithered and Z-tested. And a
// session of presented frames, large enough to be split without being told,
// shows the frames one thread shows (run under ThreadSanitizer too).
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

// Frames of a screen's size presented in turn, as a program's session does:
// wrapped and magnified textures, blends over a 16-bit target, a lock of the
// back buffer in the middle of a scene and a clear between scenes.
class PresentedSession : public DeviceFixture {
 protected:
  static constexpr int kFrames = 4;

  // The presented frames one after the other, and how many queue runs were
  // cut into bands.
  std::vector<uint32_t> Play(int threads, int64_t* splitRuns) {
    layer::d3d9control::UseRasterThreads(threads);
    const int64_t splitBefore = layer::d3d9control::CountedRasterTimes().splitRuns;
    Random random(7);
    MakeDevice(800, 600, D3DFMT_R5G6B5, D3DFMT_D16);
    IDirect3DTexture9* texture = MakeTexture(32, 32, random.Texels(32 * 32));
    device_->SetTexture(0, texture);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device_->SetRenderState(D3DRS_DITHERENABLE, TRUE);
    device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    std::vector<uint32_t> shown;
    for (int frame = 0; frame < kFrames; ++frame) {
      device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030 + frame, 1.0f, 0);
      device_->BeginScene();
      for (int i = 0; i < 30; ++i) {
        if (i == 15) LockBackBuffer();
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, random.Pick(2));
        SetBlend(kBlendPresets[random.Pick(3)]);
        device_->SetRenderState(D3DRS_ZENABLE, random.Pick(2));
        const float x = random.Real(-100, 700), y = random.Real(-100, 500);
        Quad(x, y, x + random.Real(50, 400), y + random.Real(50, 300), random() | 0x80000000u,
             random.Real(0, 1), random.Real(-2, 0), random.Real(-2, 0), random.Real(1, 4), random.Real(1, 4));
      }
      device_->EndScene();
      EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
      const layer::headless::PresentedFrame presented = layer::headless::LastPresentedFrame(window_);
      shown.insert(shown.end(), presented.pixels.begin(), presented.pixels.end());
    }
    ReleaseDevice(texture);
    *splitRuns = layer::d3d9control::CountedRasterTimes().splitRuns - splitBefore;
    return shown;
  }

  void LockBackBuffer() {
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(back->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    back->UnlockRect();
    back->Release();
  }
};

TEST_F(PresentedSession, ShowsTheFramesOfOneThread) {
  int64_t split = 0;
  const std::vector<uint32_t> alone = Play(1, &split);
  ASSERT_EQ(alone.size(), size_t{800 * 600 * kFrames});
  EXPECT_EQ(split, 0);
  for (int threads : {2, 8}) {
    const std::vector<uint32_t> shared = Play(threads, &split);
    EXPECT_GE(split, kFrames) << threads << " threads: the scenes were drawn whole";
    ASSERT_EQ(shared.size(), alone.size());
    int differing = 0;
    for (size_t i = 0; i < alone.size(); ++i) differing += shared[i] != alone[i];
    EXPECT_EQ(differing, 0) << threads << " threads";
  }
}

}  // namespace
