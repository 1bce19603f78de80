// The character elements drawn in battle: the copy of the linked character
// (25) stands half the source's height up from the base point, and the
// afterimages (26) show the poses of the steps e - 1, e - 3, e - 5 at their
// base points in colours a band apart. Each frame is held against the same
// character drawn by hand at the points and colours the rules give.
#include <gtest/gtest.h>

#include "Battle/CBtlView.h"
#include "CCharaDrawCl.h"
#include "CCharaResManager.h"
#include "CImageBankMap.h"
#include "Effect/CEffectParam_System.h"
#include "Effect/CEffectPosParamActive.h"
#include "Effect/CEffectSrcParam_System.h"
#include "Effect/EffectDraw.h"
#include "Effect/EffectRender.h"
#include "EffectDrawFixture.h"
#include "PaletteFile.h"
#include "WalkerCharaFiles.h"

#include <Gam_CNPkdFileMap.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr float kHeight = 80.0f;

class EffectCharaDraw : public EffectDrawFixture {
 protected:
  void SetUp() override {
    EffectDrawFixture::SetUp();
    if (HasFatalFailure()) return;
    zorvtest::WriteWalkerChara(m_Folder, "data");
    qvk::CNFileSys* fileSys = m_Interface->m_pFileSys;
    ASSERT_TRUE(m_Pkd.Create(fileSys, "effect-chara"));
    ASSERT_TRUE(m_Sets.Init(fileSys, &m_Pkd, LoadCharaPaletteFile));
    ASSERT_TRUE(zorvtest::BindWalkerChara(m_Sets, 4));
    m_Banks.Init(fileSys, &graphics_);
    m_Look = std::make_unique<CCharaDrawCl>();
    ASSERT_TRUE(m_Look->Setup(&m_Sets, &m_Banks, 4, 0, -1, -1, -1, 0, 1));
    m_Look->SetMotionDir(zorvtest::kWalkerWait, 3, false);
    m_Interface->m_pFileSys->WaitAll(true);
    m_Look->StepMotion(false);
    m_Link = new qvk::TNsync_ref_object<CCharaDrawCl>(m_Look.get());
    m_System.Term();
    ASSERT_TRUE(m_System.Init(1, &m_Factory, &m_Map, &m_Banks, nullptr, LoadElementResources,
                              StepElementResources));
    m_Factory.SetLinks(&m_System, &m_Sources);
    // Battle units land on the screen at (400 + x, 300 + y).
    m_Battle.fOriginX = 400.0f;
    m_Battle.fOriginY = 300.0f;
    m_View.m_bClip = 0;
    m_View.m_pBtlViewParam = &m_Battle;
  }
  void TearDown() override {
    m_System.Term();
    m_Base.Release();
    if (m_Link != nullptr) m_Link->Release();
    m_Look.reset();
    m_Sets.Clear();
    EffectDrawFixture::TearDown();
  }

  // A character element of the type running in the system, its first
  // source at the base point with the character's link and the height.
  CEffectObjRef Run(int32_t type, int32_t images, int32_t step, uint32_t c0, uint32_t c1, uint32_t c2,
                    uint32_t c3) {
    CEffectSrcParam_System src;
    src.m_nType = type;
    src.m_nAfterImages = images;
    src.m_nAfterImageStep = step;
    CEffectObjRef obj = m_Factory.CreateElement(&src);
    if (!obj) return obj;
    m_Base = CEffectPosParamRef(new CEffectPosParamActive(&m_BasePoint, nullptr, 6));
    m_Base->SetLink(m_Link);
    m_Base->SetHeight(kHeight);
    obj->m_refPos = m_Base;
    CEffectParam& p = *obj->m_refParam;
    p.m_dwFlags = 0x1;
    p.m_dwColor0 = c0;
    p.m_dwColor1 = c1;
    p.m_dwColor2 = c2;
    p.m_dwColor3 = c3;
    m_System.AddEffect(obj);
    return obj;
  }
  // Draws until every image has loaded.
  std::vector<uint32_t> Settled(const std::function<void()>& draw) {
    std::vector<uint32_t> frame;
    for (int i = 0; i < 4; ++i) {
      device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
      device_->BeginScene();
      draw();
      device_->EndScene();
      frame = Frame();
      FinishLoads();
    }
    return frame;
  }
  std::vector<uint32_t> DrawElement(const CEffectObjRef& obj) {
    return Settled([&] { obj->Draw(device_, &m_View); });
  }
  // The source character drawn by hand at a battle point with colours.
  void DrawByHand(const CEffectParam& p, float x, float y, uint32_t diffuse, uint32_t specular) {
    EffectSetDrawStates(device_, p.m_nBlend, p.m_dwFlags);
    m_Look->DrawScreen(device_, m_Battle, {x, y}, 1.0f, 1.0f, diffuse, specular);
    EffectResetDrawStates(device_, p.m_dwFlags);
  }
  static size_t Painted(const std::vector<uint32_t>& frame) {
    size_t n = 0;
    for (uint32_t px : frame) n += (px | 0xFF000000u) != kBackground ? 1 : 0;
    return n;
  }

  qvk::CNPkdFileMap m_Pkd;
  CCharaResManager m_Sets;
  CImageBankMap m_Banks;
  std::unique_ptr<CCharaDrawCl> m_Look;
  qvk::TNsync_ref_object<CCharaDrawCl>* m_Link = nullptr;
  qvk::CNVec3 m_BasePoint;  // followed by the element's first source
  CEffectPosParamRef m_Base;
  t_BtlViewParam m_Battle;
};

TEST_F(EffectCharaDraw, CopyStandsHalfTheSourceHeightUpFromTheBase) {
  const CEffectObjRef obj = Run(25, 0, 1, 0xFFFFFFFF, 0, 0, 0);
  ASSERT_TRUE(obj);
  m_System.Update(1.0f);
  const std::vector<uint32_t> drawn = DrawElement(obj);
  const std::vector<uint32_t> expected =
      Settled([&] { DrawByHand(*obj->m_refParam, 0.0f, 0.5f * kHeight, 0xFFFFFFFF, 0); });
  ASSERT_GT(Painted(expected), 0u);
  EXPECT_EQ(expected, drawn) << "(0, 40)";
}

TEST_F(EffectCharaDraw, AfterimagesShowEveryOtherStepNewestFirstInColourBands) {
  const uint32_t c0 = 0xFF2040FF, c1 = 0x20FFC010, c2 = 0x00000000, c3 = 0x00603000;
  const CEffectObjRef obj = Run(26, 3, 2, c0, c1, c2, c3);
  ASSERT_TRUE(obj);
  // Step k records the base 30 * k to the right.
  for (int k = 0; k <= 12; ++k) {
    m_BasePoint = {30.0f * static_cast<float>(k), 0.0f, 0.0f};
    m_System.Update(1.0f);
  }
  const std::vector<uint32_t> drawn = DrawElement(obj);
  // e = 13: the steps 12, 10 and 8, with colours first + j * (second - first) / 3.
  const std::vector<uint32_t> expected = Settled([&] {
    const int steps[3] = {12, 10, 8};
    for (int j = 0; j < 3; ++j)
      DrawByHand(*obj->m_refParam, 30.0f * static_cast<float>(steps[j]), 0.5f * kHeight,
                 EffectBandColour(c0, c1, 3, j), EffectBandColour(c2, c3, 3, j));
  });
  ASSERT_GT(Painted(expected), 0u);
  EXPECT_EQ(expected, drawn);
}

TEST_F(EffectCharaDraw, AfterimagesNeverShowStepZero) {
  const CEffectObjRef obj = Run(26, 4, 1, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0);
  ASSERT_TRUE(obj);
  m_BasePoint = {100.0f, 0.0f, 0.0f};
  m_System.Update(1.0f);  // step 0
  m_BasePoint = {200.0f, 0.0f, 0.0f};
  m_System.Update(1.0f);  // step 1
  const std::vector<uint32_t> drawn = DrawElement(obj);
  const std::vector<uint32_t> expected =
      Settled([&] { DrawByHand(*obj->m_refParam, 200.0f, 0.5f * kHeight, 0xFFFFFFFF, 0); });
  EXPECT_EQ(expected, drawn) << "e = 2: step 1 only, step 0 is never drawn";
}

}  // namespace
