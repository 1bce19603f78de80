// The background's two passes in a frame compared with a picture worked out
// from the layout: a back strip tiled across the screen on the horizon, a
// front strip drawn once at its offset, and the strips' parallax and scroll.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Battle/BtlBgDraw.h"
#include "BattleBg.h"
#include "BnkdWriter.h"
#include "BtlBgLayout.h"
#include "BtlBgLayoutWriter.h"
#include "CBtlBgObj.h"
#include "CGameInterfaceCl.h"
#include "CImageBankMap.h"
#include "DataFolder.h"
#include "FramePicture.h"
#include "GraphicsFixture.h"
#include "Sys_CNEtc.h"

namespace {

using namespace zorvtest;

constexpr uint32_t kBlack = 0xFF000000, kRed = 0xFFFF0000, kGreen = 0xFF00FF00;

class BtlBgPictureTest : public GraphicsFixture, protected DataFolder {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    map.Init(fileSys.get(), &graphics_);
    services.m_pFileSys = fileSys.get();
    SetGameInterface(&services);
    SetBattleBgFolder("resource/");
    folder.Write("data/resource/BBg0003.bnd",
                 BuildBnkd({BnkdSolid("back", 256, 64, kRed), BnkdSolid("front", 128, 32, kGreen)}));
  }
  void TearDown() override {
    holder.reset();
    SetBattleBgFolder(nullptr);
    SetGameInterface(nullptr);
    services.m_pFileSys = nullptr;
    GraphicsFixture::TearDown();
  }
  // Back strip: parallax 0.5 on the horizon. Front strip: 100 x 20 of its
  // image, no tiling, no parallax, 30 right and 100 below the horizon.
  void Load(float fScroll) {
    BtlBgRecord back = BtlBgStrip(1, 0, 256, 64);
    back.words[8] = FloatBits(0.5f);
    back.words[9] = FloatBits(fScroll);
    back.words[14] = FloatBits(1.0f);
    back.words[16] = FloatBits(0.5f);
    BtlBgRecord front = BtlBgStrip(4, 1, 100, 20);
    front.words[4] = 30;
    front.words[5] = 100;
    front.words[14] = FloatBits(1.0f);
    front.words[15] = 1;
    front.words[16] = FloatBits(0.25f);
    folder.Write("data/resource/BBg0003.inf", BuildBtlBgLayout(17, 92, {back, front}));
    ASSERT_TRUE(LoadBattleBg(holder, 3, &map, false));
  }
  // Draws until the images have loaded (the objects load on a draw, their
  // textures on the next).
  void Settle() {
    for (int i = 0; i < 3; ++i) {
      Draw(400.0f);
      fileSys->WaitAll(true);
    }
  }
  // The identity transforms put the plane's point at the middle of the view:
  // the horizon is y 300.
  std::vector<uint32_t> Draw(float fCentreX) {
    t_BtlBgRender render;
    render.View.fCentreX = fCentreX;
    qvk::NMatIdentity(&render.View.matWorld);
    qvk::NMatIdentity(&render.View.matView);
    qvk::NMatIdentity(&render.View.matProj);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
    device_->BeginScene();
    CBtlBgDrawBack(device_, render, holder.get());
    CBtlBgDrawFront(device_, render, holder.get());
    device_->EndScene();
    return Frame();
  }

  CImageBankMap map;
  CGameInterfaceCl services;
  std::unique_ptr<t_BtlBgLayout> holder;
};

TEST_F(BtlBgPictureTest, StripsStandOnTheHorizonAndTheFrontOneOnce) {
  Load(0.0f);
  ASSERT_EQ(holder->Layers.size(), 2u);
  const std::vector<uint32_t> first = Draw(400.0f);
  EXPECT_EQ(FramePicture::Count(first, RECT{0, 0, 800, 600}, kRed), 0) << "the first draw only loads";
  Settle();
  FramePicture picture(kBlack);
  // Back: 64 high, its bottom on the horizon (236.9999 to 300.9999, drawn
  // half a pixel up); tiles of 256 from -200 cover the width.
  picture.Paint(RECT{0, 237, 800, 301}, kRed);
  // Front: 20 high at 300 - 20 + 100 = 380.9999, x 30.
  picture.Paint(RECT{30, 381, 130, 401}, kGreen);
  picture.Expect(Draw(400.0f));
}

TEST_F(BtlBgPictureTest, ParallaxAndScrollMoveTheBackStripOnly) {
  Load(0.25f);
  Settle();
  // Centre 1300 at parallax 0.5: the tiles start at -650 and the scroll
  // moves them a quarter tile a draw; 7 tiles of 256 still cover the view.
  const std::vector<uint32_t> frame = Draw(1300.0f);
  EXPECT_EQ(FramePicture::Count(frame, RECT{0, 237, 800, 301}, kRed), 800 * 64) << "still tiled across";
  EXPECT_EQ(FramePicture::Count(frame, RECT{30, 381, 130, 401}, kGreen), 100 * 20) << "the front strip stays";
  EXPECT_EQ(FramePicture::Count(frame, RECT{0, 0, 800, 237}, kRed), 0);
}

}  // namespace
