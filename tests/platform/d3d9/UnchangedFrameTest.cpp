// A frame that draws exactly what the window shows presents nothing: the
// host keeps its picture and the present only waits for the refresh, so an
// idle game costs little. Anything that changes what the frame would show
// (a clear colour, a vertex, a texel, a draw the frame cannot account for,
// a lost picture) presents it.
#include "DeviceFixture.h"

namespace {

// Draws a small fixed scene on a 16 x 16 device and asks the headless window layer how many frames
// it was given. Setup makes the device and then a 2 x 2 green texture; a shared helper clears,
// draws a textured quad, runs optional extra calls and presents. The tests repeat that frame,
// alter one input or slip in a call, then compare the window's count with an earlier reading. A
// first frame has to be presented before a repeat can count as unchanged.
class UnchangedFrame : public DeviceFixture {
 protected:
  void SetUp() override {
    DeviceFixture::SetUp();
    MakeDevice(16, 16);
    ASSERT_EQ(device_->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture_, nullptr), D3D_OK);
    Fill(0xFF00FF00);
  }
  // Runs even when setup stopped early, so the texture may still be null here.
  void TearDown() override {
    if (texture_ != nullptr) texture_->Release();
    DeviceFixture::TearDown();
  }
  void Fill(uint32_t texel) {
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture_->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // Pitch counts bytes, so it is divided by 4 to index 32-bit texels: with a pitch of 8, texel
    // (1, 1) is index 8 / 4 + 1 = 3.
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) static_cast<uint32_t*>(locked.pBits)[y * locked.Pitch / 4 + x] = texel;
    texture_->UnlockRect(0);
  }
  // One frame: the whole back buffer cleared, a textured quad over its left
  // half in the vertex colour, presented.
  void Frame(D3DCOLOR clear, D3DCOLOR vertex, const std::function<void()>& inside = {}) {
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    // With no rectangles the clear covers the whole target, so nothing of an earlier frame shows
    // through.
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, clear, 1, 0), D3D_OK);
    device_->SetTexture(0, texture_);
    // Pixel centres lie on whole coordinates and right edges are excluded, so x from 0 to 8 covers
    // columns 0 to 7. The texel is multiplied by the vertex colour, and white leaves it as it is.
    const TLVertex quad[4] = {{0, 0, 0, 1, vertex, 0, 0, 0},
                              {8, 0, 0, 1, vertex, 0, 1, 0},
                              {0, 16, 0, 1, vertex, 0, 0, 1},
                              {8, 16, 0, 1, vertex, 0, 1, 1}};
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(TLVertex)), D3D_OK);
    // Runs while the scene is open and must leave it open, or the EndScene check below fails.
    if (inside) inside();
    ASSERT_EQ(device_->EndScene(), D3D_OK);
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  }
  int Presented() { return layer::headless::LastPresentedFrame(window_).count; }
  // The presented pixel at (x, y), without its unused byte.
  uint32_t Shown(int x, int y) { return layer::headless::LastPresentedFrame(window_).pixels[y * 16 + x] & 0xFFFFFF; }

  IDirect3DTexture9* texture_ = nullptr;
};

TEST_F(UnchangedFrame, TheSameFrameAgainPresentsNothingButWaitsForTheRefresh) {
  Frame(0xFF000080, 0xFFFFFFFF);
  ASSERT_EQ(Presented(), 1);
  // A baseline, so that only the waits of the three repeats are counted.
  const int waited = layer::headless::RefreshesWaited();
  for (int i = 0; i < 3; ++i) Frame(0xFF000080, 0xFFFFFFFF);
  EXPECT_EQ(Presented(), 1);
  EXPECT_EQ(layer::headless::RefreshesWaited() - waited, 3) << "each present still waits for its refresh";
  EXPECT_EQ(Shown(2, 2), 0x00FF00u);
  EXPECT_EQ(Shown(12, 2), 0x000080u);
}

TEST_F(UnchangedFrame, WhateverChangesThePicturePresentsIt) {
  const struct {
    const char* what;
    D3DCOLOR clear, vertex;
    uint32_t texel;
    uint32_t left, right;  // the presented pixels of the two halves
  } cases[] = {
      {"the clear colour", 0xFF800000, 0xFFFFFFFF, 0xFF00FF00, 0x00FF00, 0x800000},
      {"a vertex colour", 0xFF800000, 0xFF0000FF, 0xFF00FF00, 0x000000, 0x800000},
      {"the texels", 0xFF800000, 0xFF0000FF, 0xFF0000FF, 0x0000FF, 0x800000},
  };
  Frame(0xFF000080, 0xFFFFFFFF);
  int presented = Presented();
  // The cases build on each other, each differing from the frame before it in one input. Blue
  // vertices over green texels multiply to black, and blue texels then bring the left half to
  // 0x0000FF.
  for (const auto& c : cases) {
    // Skipped while the texels are still those of the setup, so the first two cases present
    // without any texture write.
    if (c.texel != 0xFF00FF00) Fill(c.texel);
    Frame(c.clear, c.vertex);
    EXPECT_EQ(Presented(), ++presented) << c.what;
    EXPECT_EQ(Shown(2, 2), c.left) << c.what;
    EXPECT_EQ(Shown(12, 2), c.right) << c.what;
  }
}

TEST_F(UnchangedFrame, AFrameItsPrintCannotAccountForAlwaysPresents) {
  const struct {
    const char* what;
    std::function<void(IDirect3DDevice9*)> inside;
  } cases[] = {
      {"a write into the back buffer",
       [](IDirect3DDevice9* device) {
         IDirect3DSurface9* back = nullptr;
         device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
         D3DLOCKED_RECT locked;
         // Nothing is written through the lock; taking it is enough to make the frame present.
         back->LockRect(&locked, nullptr, 0);
         back->UnlockRect();
         back->Release();
       }},
      {"a draw outside the scene",
       [](IDirect3DDevice9* device) {
         // The scene is closed for the draw and opened again afterwards, because the frame helper
         // still ends it.
         device->EndScene();
         const TLVertex line[2] = {{1, 1, 0, 1, 0xFFFFFFFF, 0, 0, 0}, {4, 1, 0, 1, 0xFFFFFFFF, 0, 0, 0}};
         device->DrawPrimitiveUP(D3DPT_LINELIST, 1, line, sizeof(TLVertex));
         device->BeginScene();
       }},
  };
  for (const auto& c : cases) {
    Frame(0xFF000080, 0xFFFFFFFF, [&] { c.inside(device_); });
    const int presented = Presented();
    // The same frame with the same extra call: without that call, this repeat would present
    // nothing.
    Frame(0xFF000080, 0xFFFFFFFF, [&] { c.inside(device_); });
    EXPECT_EQ(Presented(), presented + 1) << c.what;
  }
}

TEST_F(UnchangedFrame, APartialClearLeavesTheFrameToWhatWasThereSoItPresents) {
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    // Only columns 0 to 7 are cleared, so the right half depends on earlier contents.
    const D3DRECT half{0, 0, 8, 16};
    ASSERT_EQ(device_->Clear(1, &half, D3DCLEAR_TARGET, 0xFF000080, 1, 0), D3D_OK);
    ASSERT_EQ(device_->EndScene(), D3D_OK);
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  }
  EXPECT_EQ(Presented(), 2);
}

TEST_F(UnchangedFrame, AWindowThatLostItsPictureGetsTheFrameAgain) {
  Frame(0xFF000080, 0xFFFFFFFF);
  Frame(0xFF000080, 0xFFFFFFFF);
  ASSERT_EQ(Presented(), 1);
  layer::d3d9control::ForgetShownFrames(window_);
  Frame(0xFF000080, 0xFFFFFFFF);
  EXPECT_EQ(Presented(), 2);
  EXPECT_EQ(Shown(2, 2), 0x00FF00u) << "the frame drawn whole";
  // Presenting the frame again restored what was forgotten, so this repeat is skipped once more.
  Frame(0xFF000080, 0xFFFFFFFF);
  EXPECT_EQ(Presented(), 2);
}

}  // namespace
