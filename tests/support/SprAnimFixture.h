// A software device with an image bank of solid images and a sprite-animation
// cache on a scratch file system, for the tests that draw animations: writes
// the files, opens them, draws on a black frame and finds where each colour
// landed.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AnmdWriter.h"
#include "BnkdWriter.h"
#include "CImageBankHandle.h"
#include "CImageBankMap.h"
#include "CSprAnimData.h"
#include "CSprAnimMap.h"
#include "DataFolder.h"
#include "GraphicsFixture.h"

#include <DX9_NDxDraw.h>
#include <DX9_NDxStateCache.h>

namespace zorvtest {

constexpr uint32_t kAnimBlack = 0xFF000000, kAnimRed = 0xFFFF0000, kAnimGreen = 0xFF00FF00,
                   kAnimBlue = 0xFF0000FF;

// One cell showing image 0 (8x8) centred on the anchor, for the given length.
inline std::string ImageZeroAnim(int32_t length) {
  return BuildAnmdImage({{0, 0, {AnmdImagePart(0, 0, 0, 0, 8, 8, 0)}}}, {{length, {{length, {{0, 0}}}}}});
}

class SprAnimFixture : public GraphicsFixture, protected DataFolder {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    ASSERT_TRUE(qvk::NDxDrawInit(64));
    qvk::NDxSetRenderState(device_, D3DRS_LIGHTING, FALSE);
    // Mirrored images turn their quads round, as the game's 2D passes allow.
    qvk::NDxSetRenderState(device_, D3DRS_CULLMODE, D3DCULL_NONE);
    qvk::NDxSetRenderState(device_, D3DRS_ALPHABLENDENABLE, TRUE);
    qvk::NDxSetTextureStageState(device_, 0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    banks.Init(fileSys.get(), &graphics_);
    anims.Init(fileSys.get(), nullptr, true, nullptr);
    // Images 0, 1, 2: red 8x8, green 4x4, blue 8x8.
    folder.Write("data/solid.bnd",
                 BuildBnkd({BnkdSolid("red", 8, 8, kAnimRed), BnkdSolid("green", 4, 4, kAnimGreen),
                            BnkdSolid("blue", 8, 8, kAnimBlue)}));
  }
  void TearDown() override {
    ReleaseUsers();
    for (CSprAnimData* data : heldData) data->Release();
    for (CImageBankHandle* bank : heldBanks) bank->Release();
    qvk::NDxDrawTerm();
    GraphicsFixture::TearDown();
  }
  // The test's own holders of data and banks let go before the device does.
  virtual void ReleaseUsers() {}
  CSprAnimData* Anim(const std::string& name, const std::string& bytes) {
    folder.Write("data/" + name, bytes);
    CSprAnimData* data = nullptr;
    anims.Get(&data, name.c_str(), nullptr, true);
    if (data) heldData.push_back(data);
    return data;
  }
  CImageBankHandle* Bank(const char* name = "solid.bnd", bool immediate = true) {
    CImageBankHandle* bank = nullptr;
    banks.Open(&bank, name, false, false, immediate, true);
    if (bank) heldBanks.push_back(bank);
    return bank;
  }
  // Runs the draw on a black frame (twice: the first fetch queues the image
  // reads) and gives the frame.
  template <class DrawCall>
  std::vector<uint32_t> Drawn(DrawCall draw) {
    device_->BeginScene();
    draw();
    device_->EndScene();
    fileSys->WaitAll(true);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, kAnimBlack, 1.0f, 0);
    device_->BeginScene();
    draw();
    device_->EndScene();
    return Frame();
  }
  static D3DMATRIX Identity() {
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
  }
  // The ground plane seen from above: world x and z scaled by 1/100 into clip
  // space, so that a point lands at screen (400 + 4 x, 300 - 3 z).
  void ViewGroundFromAbove() {
    D3DMATRIX top{};
    top._11 = 0.01f;
    top._32 = 0.01f;
    top._43 = 0.5f;
    top._44 = 1.0f;
    const D3DMATRIX identity = Identity();
    device_->SetTransform(D3DTS_WORLD, &identity);
    device_->SetTransform(D3DTS_VIEW, &top);
    device_->SetTransform(D3DTS_PROJECTION, &identity);
  }
  // The bounding box {left, top, right, bottom} (exclusive) of a colour; all 0 when absent.
  static RECT Box(const std::vector<uint32_t>& frame, uint32_t colour) {
    RECT box{800, 600, 0, 0};
    for (LONG y = 0; y < 600; ++y)
      for (LONG x = 0; x < 800; ++x)
        if (frame[y * 800 + x] == colour)
          box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                 std::max(box.bottom, y + 1)};
    return box.right ? box : RECT{0, 0, 0, 0};
  }
  static std::string Str(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
  }
  // A w x h box centred on (x, y).
  static std::string Centred(float x, float y, int w, int h) {
    return Str({static_cast<LONG>(x - w / 2), static_cast<LONG>(y - h / 2), static_cast<LONG>(x - w / 2) + w,
                static_cast<LONG>(y - h / 2) + h});
  }

  CImageBankMap banks;
  CSprAnimMap anims;
  std::vector<CSprAnimData*> heldData;
  std::vector<CImageBankHandle*> heldBanks;
};

}  // namespace zorvtest
