// The fade task: levels by step, the packet that darkens the real frame, the
// controller's go, and the task's life.
#include "AssertRecorder.h"
#include "GraphicsFixture.h"

#include <DX9_CNRdPacketList.h>
#include <DX9_CNRenderManager.h>
#include <DX9_NDxDraw.h>
#include <DX9_NDxStateCache.h>
#include <Gam_CNTaskFade.h>
#include <Gam_CNTaskSys.h>
#include <ZivA_CNGameInterfaceX.h>
#include <ZivA_CNTaskFunctions.h>

namespace {

constexpr uint32_t kFadeId = 200;
constexpr uint32_t kColour = 0xFFC86432;
int g_enters = 0;

// An interface whose Create and Release do nothing; the tests need it only to carry the render
// manager pointer that the global interface exposes.
class RenderInterface : public qvk::CNGameInterfaceX {
 public:
  bool Create(qvk::CNBaseAppWnd*) override { return true; }
  void Release() override {}
};

// round(c * f / 255), the device's channel product.
uint32_t Mul8(uint32_t c, uint32_t f) {
  // Rounds without a division. For c = 200 and f = 192, p is 38528, p >> 8 is 150, and 38678 >> 8
  // gives 151, the rounded value of 150.59.
  const uint32_t p = c * f + 128;
  return (p + (p >> 8)) >> 8;
}

// The colour expected under a black cover of the given level. The level is cut to a whole byte
// first: 0.25 gives 63, so each channel keeps 192 / 255. Alpha is set to full.
uint32_t Darkened(uint32_t colour, float level) {
  const uint32_t keep = 255 - uint32_t(level * 255.0f);
  uint32_t out = 0xFF000000u;
  for (int s = 0; s < 24; s += 8) out |= Mul8(colour >> s & 255, keep) << s;
  return out;
}

class Fade : public GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    ASSERT_TRUE(qvk::NDxDrawInit(64));
    ASSERT_TRUE(m_Man.Create(&graphics_, qvk::TNref_ptr<qvk::CNRenderIfaceBase>(new qvk::CNRenderIfaceBase),
                             qvk::TNref_ptr<qvk::CNRdPacketListBase>(new qvk::CNRdPacketList<3>(&m_Man)),
                             65536));
    m_Interface.m_pRenderMan = &m_Man;
    qvk::g_pNGameInterface = &m_Interface;
    m_Sys.SetTaskCtrl(1, new qvk::CNTaskCtrl);
    g_enters = 0;
  }
  // Takes things down in reverse: the tasks go while the interface and render manager still exist,
  // then the global pointer is cleared before the manager ends, and the device goes last.
  void TearDown() override {
    m_Sys.Shutdown();
    qvk::g_pNGameInterface = nullptr;
    m_Interface.m_pRenderMan = nullptr;
    m_Man.Term();
    qvk::NDxDrawTerm();
    GraphicsFixture::TearDown();
  }
  // One step that draws, then the frame rendered over a plain colour; the centre pixel.
  uint32_t Step(uint32_t elapsed = 16) {
    // Drops the packets of the step before, so the frame shows only what this step queued.
    m_Man.ResetPackets();
    m_Sys.Exec({&m_Sys, true, true, 1, 0, elapsed});
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, kColour, 1.0f, 0);
    // Blending must be on for the cover to mix with the cleared colour. Lighting is off so that it
    // does not replace the vertex colours.
    qvk::NDxSetRenderState(device_, D3DRS_ALPHABLENDENABLE, TRUE);
    qvk::NDxSetBlendMode(device_, 0);
    qvk::NDxSetRenderState(device_, D3DRS_LIGHTING, FALSE);
    EXPECT_TRUE(m_Man.Render(nullptr));
    // Row 300, column 400 of a frame 800 pixels wide.
    return Frame()[300 * 800 + 400];
  }
  // Null once the task has been taken out. The cast relies on nothing but a fade using this ID.
  qvk::CNTaskFade* Task() { return static_cast<qvk::CNTaskFade*>(m_Sys.FindTask(kFadeId)); }

  qvk::CNRenderManager m_Man;
  RenderInterface m_Interface;
  qvk::CNTaskSys m_Sys;
};

TEST_F(Fade, FadeOutDarkensTheFrameStepByStepThenGivesTheGo) {
  qvk::NStartFadeOut(&m_Sys, kFadeId, 4);
  ASSERT_NE(Task(), nullptr);
  // A fade of 4 frames reaches level k / 4 on step k. Full cover on step 4 does not give the go
  // yet; that takes a fifth step, which still draws the cover.
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Step(), Darkened(kColour, float(k) / 4));
    EXPECT_FALSE(m_Sys.GetTaskCtrl()->IsGo());
  }
  EXPECT_EQ(Step(), Darkened(kColour, 1.0f));  // covered; done and the go given
  EXPECT_TRUE(Task()->IsOutFinished());
  EXPECT_TRUE(m_Sys.GetTaskCtrl()->IsGo());
  EXPECT_EQ(Step(), kColour | 0xFF000000u);  // asleep: nothing drawn
  EXPECT_TRUE(Task()->IsSleeping());
}

TEST_F(Fade, AStepThatDoesNotAdvanceNeitherMovesNorDraws) {
  qvk::NStartFadeOut(&m_Sys, kFadeId, 2);
  // With no time elapsed the level stays at 0, and the next real step starts at 1 / 2 rather than
  // skipping ahead.
  EXPECT_EQ(Step(0), kColour | 0xFF000000u);
  EXPECT_EQ(Task()->GetLevel(), 0.0f);
  EXPECT_EQ(Step(), Darkened(kColour, 0.5f));
}

TEST_F(Fade, DeferredModeSwitchWaitsForTheFade) {
  qvk::NSetFadeTaskId(kFadeId);
  m_Sys.RequestMode(
      2, [](qvk::CNTaskSys*) { ++g_enters; }, nullptr, qvk::NFadeOutTaskFunc, true);
  ASSERT_NE(Task(), nullptr);
  // The go comes at the end of step 31, but the controller looks for it only on the following
  // step, so the enter function runs on step 32.
  for (int k = 0; k < 31; ++k) Step();
  EXPECT_EQ(g_enters, 0);
  Step();  // the controller sees the go given at the end of the last step
  EXPECT_EQ(g_enters, 1);
  EXPECT_EQ(m_Sys.GetTaskCtrl()->GetMode(), 2u);
  // The ID is set through a free function and would outlast this fixture, so it is moved off
  // kFadeId before the next test.
  qvk::NSetFadeTaskId(500);
}

TEST_F(Fade, ZeroFramesAndTheFadeInsLife) {
  qvk::NStartFadeOut(&m_Sys, kFadeId, 0);
  // With zero frames the go and full level are there at once, before any step has run.
  EXPECT_TRUE(m_Sys.GetTaskCtrl()->IsGo());
  EXPECT_EQ(Task()->GetLevel(), 1.0f);
  qvk::NStartFadeIn(&m_Sys, kFadeId, 2);
  EXPECT_EQ(Step(), Darkened(kColour, 0.5f));
  EXPECT_EQ(Step(), Darkened(kColour, 0.0f));
  Step();  // done
  // The kill only marks the task: it can still be found and reports itself killed until the next
  // step removes it. After that, a new fade out has to create a fresh task.
  Step();  // killed, taken out before the next walk
  EXPECT_TRUE(Task()->IsKilled());
  Step();
  EXPECT_EQ(Task(), nullptr);
  qvk::NStartFadeOut(&m_Sys, kFadeId, 3);
  ASSERT_NE(Task(), nullptr);
  EXPECT_EQ(Task()->GetState(), qvk::CNTaskFade::STATE_OUT);
}

}  // namespace
