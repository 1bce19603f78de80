// The character elements drawn in battle against pictures worked out by
// hand: the battle's units land on the screen at (400 + x, 300 + y); the
// walker character is drawn white (its palette made all white), its body
// 32 x 64 standing on the anchor and its head 32 x 32 centred 72 above it,
// so one character covers x - 16 .. x + 16 and y - 88 .. y on the screen,
// in its element's colour. The copy (25) stands at (x, H / 2 - y) of its
// offset over the base; the afterimages (26) show the recorded steps
// e - 1, e - 1 - step, .. newest first, a colour band apart.
#include "../effect/EffectDrawFixture.h"

#include "Battle/CBtlView.h"
#include "CCharaDrawCl.h"
#include "CCharaResManager.h"
#include "CImageBankMap.h"
#include "Effect/CEffectParam_System.h"
#include "Effect/CEffectPosParamActive.h"
#include "Effect/CEffectSrcParam_System.h"
#include "Effect/EffectElementLinks.h"
#include "FxPixelProbe.h"
#include "PaletteFile.h"
#include "TimWriter.h"
#include "WalkerCharaFiles.h"

#include <Gam_CNPkdFileMap.h>

#include <memory>
#include <vector>

namespace {

using fxpixels::Box;
using fxpixels::Rect;

constexpr float kHeight = 80.0f;
constexpr int kOriginX = 400, kOriginY = 300;

// The screen box of a character drawn at the battle point (x, y).
Rect CharaAt(float x, float y) {
  const int sx = kOriginX + static_cast<int>(x), sy = kOriginY + static_cast<int>(y);
  return {sx - 16, sy - 88, sx + 16, sy};
}

class CharaElementPixels : public EffectDrawFixture {
 protected:
  void SetUp() override {
    EffectDrawFixture::SetUp();
    if (HasFatalFailure()) return;
    zorvtest::WriteWalkerChara(m_Folder, "data");
    // Every colour the character uses white, so that it shows its element's colour.
    zorvtest::Clt2File white;
    for (int i = 0; i < 256; ++i) white.colours += std::string{'\xFF', '\xFF', '\xFF', '\xFF'};
    m_Folder.Write(std::string("data/") + zorvtest::kWalkerFolder + "pal.cl2", zorvtest::WriteClt2(white));
    qvk::CNFileSys* fileSys = m_Interface->m_pFileSys;
    ASSERT_TRUE(m_Pkd.Create(fileSys, "fx-chara"));
    ASSERT_TRUE(m_Sets.Init(fileSys, &m_Pkd, LoadCharaPaletteFile));
    ASSERT_TRUE(zorvtest::BindWalkerChara(m_Sets, 4));
    m_Banks.Init(fileSys, &graphics_);
    m_Look = std::make_unique<CCharaDrawCl>();
    ASSERT_TRUE(m_Look->Setup(&m_Sets, &m_Banks, 4, 0, -1, -1, -1, 0, zorvtest::kWalkerWait));
    m_Look->SetMotionDir(zorvtest::kWalkerWait, 3, false);
    FinishLoads();
    m_Look->StepMotion(false);
    m_Link = new qvk::TNsync_ref_object<CCharaDrawCl>(m_Look.get());
    m_System.Term();
    ASSERT_TRUE(m_System.Init(1, &m_Factory, &m_Map, &m_Banks, nullptr, LoadElementResources,
                              StepElementResources));
    m_Factory.SetLinks(&m_System, &m_Sources);
    m_Battle.fOriginX = static_cast<float>(kOriginX);
    m_Battle.fOriginY = static_cast<float>(kOriginY);
    m_View.m_bClip = 0;
    m_View.m_pBtlViewParam = &m_Battle;
  }
  void TearDown() override {
    m_Objects.clear();
    m_System.Term();
    m_Base.Release();
    if (m_Link != nullptr) m_Link->Release();
    m_Look.reset();
    m_Sets.Clear();
    EffectDrawFixture::TearDown();
  }

  // A character element running in the system, its first source at the base
  // point with the character's link and the height.
  CEffectObjRef Run(int32_t type, int32_t images, int32_t step, uint32_t c0, uint32_t c1) {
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
    p.m_dwColor2 = p.m_dwColor3 = 0;
    m_System.AddEffect(obj);
    m_Objects.push_back(obj);
    return obj;
  }
  // Steps with the base at x = 30 k for step k.
  void Steps(int from, int to) {
    for (int k = from; k <= to; ++k) {
      m_BasePoint = {30.0f * static_cast<float>(k), 0.0f, 0.0f};
      m_System.Update(1.0f);
    }
  }
  // The element drawn alone once its copy's images have loaded.
  std::vector<uint32_t> Drawn(const CEffectObjRef& obj) {
    Draw({obj});
    FinishLoads();
    if (auto* p = dynamic_cast<CEffectParam_System*>(obj->m_refParam.Get()); p && p->m_pCharaCopy)
      p->m_pCharaCopy->StepMotion(false);
    return Draw({obj});
  }

  qvk::CNPkdFileMap m_Pkd;
  CCharaResManager m_Sets;
  CImageBankMap m_Banks;
  std::unique_ptr<CCharaDrawCl> m_Look;
  qvk::TNsync_ref_object<CCharaDrawCl>* m_Link = nullptr;
  qvk::CNVec3 m_BasePoint;  // followed by the element's first source
  CEffectPosParamRef m_Base;
  t_BtlViewParam m_Battle;
  std::vector<CEffectObjRef> m_Objects;
};

TEST_F(CharaElementPixels, CopyStandsHalfTheSourceHeightFromItsBase) {
  struct Case {
    const char* what;
    qvk::CNVec3 pos, base;
    uint32_t flags;
    Rect box;
  };
  const Case cases[] = {
      {"at the base: (0, H / 2)", {}, {}, 0x1, CharaAt(0.0f, 40.0f)},
      {"offset and base add up", {20.0f, 10.0f, 0.0f}, {30.0f, 0.0f, 0.0f}, 0x1, CharaAt(50.0f, 30.0f)},
      {"the base's height counts", {}, {0.0f, 24.0f, 0.0f}, 0x1, CharaAt(0.0f, 16.0f)},
      {"flag 0x10 drops the base's height", {}, {0.0f, 24.0f, 0.0f}, 0x11, CharaAt(0.0f, 40.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CEffectObjRef obj = Run(25, 0, 1, 0xFF40C0FF, 0);
    ASSERT_TRUE(obj);
    m_BasePoint = c.base;
    obj->m_refParam->m_vPos = c.pos;
    obj->m_refParam->m_dwFlags = c.flags;
    m_System.Update(1.0f);
    obj->m_refParam->m_vPos = c.pos;
    const std::vector<uint32_t> frame = Drawn(obj);
    EXPECT_EQ(c.box, Box(frame, 0x40C0FF));
    EXPECT_EQ(c.box.Area(), fxpixels::CountNot(frame, 0x000000)) << "nothing else drawn";
  }
}

TEST_F(CharaElementPixels, CopyWithoutAlphaOrViewDrawsNothing) {
  const CEffectObjRef clear = Run(25, 0, 1, 0x0040C0FF, 0);
  ASSERT_TRUE(clear);
  m_System.Update(1.0f);
  EXPECT_EQ(0, fxpixels::CountNot(Drawn(clear), 0x000000)) << "alpha 0";
  clear->m_refParam->m_dwColor0 = 0xFF40C0FF;
  m_View.m_pBtlViewParam = nullptr;
  EXPECT_EQ(0, fxpixels::CountNot(Drawn(clear), 0x000000)) << "no battle view";
}

TEST_F(CharaElementPixels, AfterimagesShowEveryStepthRecordNewestFirstInColourBands) {
  struct Case {
    const char* what;
    int images, step, last;  // the ring filled by steps 0 .. last
    std::vector<int> shown;  // the steps drawn, newest first
  };
  // Bands of 0xFF2040FF to 0xFFFFC010 over three: red +74, green +42, blue -79 a band.
  const uint32_t bands[3] = {0x2040FF, 0x6A6AB0, 0xB49461};
  const Case cases[] = {
      {"three, two apart: e - 1, e - 3, e - 5", 3, 2, 12, {12, 10, 8}},
      {"step 0 is never drawn", 3, 1, 1, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CEffectObjRef obj = Run(26, c.images, c.step, 0xFF2040FF, 0xFFFFC010);
    ASSERT_TRUE(obj);
    Steps(0, c.last);
    const std::vector<uint32_t> frame = Drawn(obj);
    int area = 0;
    for (size_t j = 0; j < c.shown.size(); ++j) {
      const Rect box = CharaAt(30.0f * static_cast<float>(c.shown[j]), 40.0f);
      EXPECT_EQ(box, Box(frame, bands[j])) << "step " << c.shown[j];
      area += box.Area();
    }
    EXPECT_EQ(area, fxpixels::CountNot(frame, 0x000000)) << "no other image";
  }
}

}  // namespace
