// The sprite-animation element (28) against pictures worked out by hand: a
// camera looking along +z through an 800 x 600 orthographic projection puts
// the world point (x, y) at the screen's (400 + x, 300 - y). The animation
// is one white 16 x 8 image centred on its anchor; the element draws it
// under its world matrix (scaled by the parameter's scale, moved by its
// offset) with the parameter's x and y scale applied once more, tinted by
// its first colour, and only once the animation has loaded and started.
#include "../effect/EffectDrawFixture.h"

#include "AnmdWriter.h"
#include "BnkdWriter.h"
#include "CImageBankMap.h"
#include "Effect/CEffectParam_SprAnim.h"
#include "Effect/CEffectSrcParam_SprAnim.h"
#include "Effect/EffectElementLinks.h"
#include "CGameInterfaceCl.h"
#include "FxPixelProbe.h"

#include <vector>

namespace {

using fxpixels::Box;
using fxpixels::Rect;

constexpr uint32_t kTint = 0x40C0FF;

// A w x h box centred on the world point (x, y).
Rect Centred(float x, float y, int w, int h) {
  const int cx = 400 + static_cast<int>(x), cy = 300 - static_cast<int>(y);
  return {cx - w / 2, cy - h / 2, cx - w / 2 + w, cy - h / 2 + h};
}

class SprAnimElementPixels : public EffectDrawFixture {
 protected:
  void SetUp() override {
    EffectDrawFixture::SetUp();
    if (HasFatalFailure()) return;
    m_Folder.Write("data/fx/spot.amd",
                   zorvtest::BuildAnmdImage({{0, 0, {zorvtest::AnmdImagePart(0, 0, 0, 0, 16, 8, 0)}}},
                                            {{20, {{20, {{0, 0}}}}}}));
    m_Folder.Write("data/fx/spot.bnd", zorvtest::BuildBnkd({zorvtest::BnkdSolid("spot", 16, 8, 0xFFFFFFFF)}));
    m_Banks.Init(m_Interface->m_pFileSys, &graphics_);
    // The system's animation map reads through the game's file system.
    m_Game.m_pFileSys = m_Interface->m_pFileSys;
    g_pGameInterface = &m_Game;
    m_System.Term();
    ASSERT_TRUE(m_System.Init(1, &m_Factory, &m_Map, &m_Banks, nullptr, LoadElementResources,
                              StepElementResources));
    m_Factory.SetLinks(&m_System, &m_Sources);
    // Looking along +z from 500 in front of the origin.
    qvk::NMatIdentity(&m_View.m_matView);
    m_View.m_matView._43 = 500.0f;
    CEffectView::MakeBillboard(&m_View.m_matBillboard, m_View.m_matView);
    m_View.m_bClip = 0;
  }
  void TearDown() override {
    m_Objects.clear();
    m_System.Term();
    g_pGameInterface = nullptr;
    m_Game.m_pFileSys = nullptr;
    EffectDrawFixture::TearDown();
  }

  CEffectObjRef Run(const char* anim, qvk::CNVec3 scale, qvk::CNVec3 pos) {
    CEffectSrcParam_SprAnim src;
    src.m_nType = 28;
    src.m_strAnim = anim;
    src.m_strAnimImageBank = "fx/spot.bnd";
    src.m_vScale = scale;
    src.m_vPos = pos;
    src.m_dwFlags = 0x1;
    src.m_dwColor0 = 0xFF000000 | kTint;
    src.m_dwColor2 = 0;
    CEffectObjRef obj = m_Factory.CreateElement(&src);
    if (!obj) return obj;
    obj->m_refPos = CEffectPosParamRef(new CEffectPosParamFixed({}, {}, 6));
    m_System.AddEffect(obj);
    m_Objects.push_back(obj);
    return obj;
  }
  // Steps until the animation has loaded and started.
  void Start() {
    for (int i = 0; i < 3; ++i) {
      m_System.Update(1.0f);
      FinishLoads();
    }
  }

  CGameInterfaceCl m_Game;
  CImageBankMap m_Banks;
  std::vector<CEffectObjRef> m_Objects;
};

TEST_F(SprAnimElementPixels, ScaledTwiceAndPlacedByTheWorldMatrix) {
  struct Case {
    const char* what;
    qvk::CNVec3 scale, pos;
    Rect box;
  };
  const Case cases[] = {
      {"scale 1: the image as it is", {1.0f, 1.0f, 1.0f}, {}, Centred(0, 0, 16, 8)},
      {"scale 2: four times as wide and high", {2.0f, 2.0f, 1.0f}, {}, Centred(0, 0, 64, 32)},
      {"scale (2, 1): four times as wide only", {2.0f, 1.0f, 1.0f}, {}, Centred(0, 0, 64, 8)},
      {"the offset moves it, y up", {1.0f, 1.0f, 1.0f}, {50.0f, 20.0f, 0.0f}, Centred(50, 20, 16, 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CEffectObjRef obj = Run("fx/spot.amd", c.scale, c.pos);
    ASSERT_TRUE(obj);
    Start();
    Draw({obj});  // the first draw asks for the image
    FinishLoads();
    const std::vector<uint32_t> frame = Draw({obj});
    EXPECT_EQ(c.box, Box(frame, kTint));
    EXPECT_EQ(c.box.Area(), fxpixels::CountNot(frame, 0x000000)) << "nothing else drawn";
  }
}

TEST_F(SprAnimElementPixels, NothingBeforeTheAnimationStartsOrWithoutIt) {
  const CEffectObjRef waiting = Run("fx/spot.amd", {1.0f, 1.0f, 1.0f}, {});
  ASSERT_TRUE(waiting);
  EXPECT_EQ(0, fxpixels::CountNot(Draw({waiting}), 0x000000)) << "not stepped yet";
  const CEffectObjRef missing = Run("fx/none.amd", {1.0f, 1.0f, 1.0f}, {});
  ASSERT_TRUE(missing);
  Start();
  EXPECT_EQ(0, fxpixels::CountNot(Draw({missing}), 0x000000)) << "no such animation";
}

}  // namespace
