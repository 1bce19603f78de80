// The title on a real display: Zorv_CL started on the sample title data
// reaches the title menu, whose scene and start frame are drawn in the SDL
// window (kept as artifacts/title-screen.png in the build folder) after the
// logos, Return skipping the camera's rise; the real mouse (xdotool) starts, the terms frame follows once the
// camera has arrived, and a click on agree sends the camera on to the world select. A support page then opens
// in the browser over the game and closes by its "cmd:" link.
#include "CGWTitleAllFrame.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CTaskHtmlHelp.h"
#include "CTtlState.h"

#include "SdlTitleClient.h"
#include "SmokeDesktop.h"

#include <CGWUISystem.h>
#include <DX9_CNDxGraphics.h>
#include <Gam_CNBaseGame.h>
#include <Gam_CNTaskCtrl.h>
#include <Gam_CNTaskSys.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
// After gtest: Xlib's macros (None, Bool) clash with gtest's names.
#include "SdlScreen.h"

namespace {

using namespace zorvtest;
constexpr int kWidth = 800, kHeight = 600;
constexpr RECT kHelpArea{80, 60, 640, 480};
constexpr uint32_t kHelpBack = 0xF0F0E0;
constexpr uint32_t kTitleFrame = CGWndTtlTitleStartFrame::kCtrlId;
constexpr uint32_t kTermsFrame = CGWndTtlLicenceFrame::kCtrlId;

class SdlTitleScreen : public SdlTitleClient {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(WriteTitleData({}));
    // The page's link fills its first line.
    m_folder.Write("data/help/cancel.htm",
                   "<html><body style=\"margin:0;background:#F0F0E0\"><a href=\"cmd:[return]\">"
                   "Close Close Close Close Close Close</a></body></html>");
    ASSERT_NO_FATAL_FAILURE(StartClient());
  }
};

TEST_F(SdlTitleScreen, TheTermsAreAcceptedByMouseAndAHelpPageOpensAndCloses) {
  ASSERT_NO_FATAL_FAILURE(ReachTitleMenu());
  const CTtlState& state = *m_context->m_pTtlState;
  for (int i = 0; i < 3; ++i) Frame();
  IDirect3DDevice9* device = g_pGameInterface->m_pGraphics->m_pd3dDevice;
  const std::filesystem::path shot = std::filesystem::path(ZORV_ARTIFACTS_DIR) / "title-screen.png";
  // The scene fills the screen: nearly every pixel is lit.
  EXPECT_GT(SaveScreen(m_window, device, kWidth, kHeight, shot), kWidth * kHeight / 2);

  ClickControl(kTitleFrame, CGWndTtlTitleStartFrame::kStartButton);
  ASSERT_TRUE(Until([&] { return Mode() == 4 && IsShown(kTermsFrame); }, 600));
  EXPECT_FALSE(IsShown(kTitleFrame));
  ClickControl(kTermsFrame, CGWndTtlLicenceWnd::kAgreeButton);
  EXPECT_TRUE(Until([&] { return state.GetState() == CTtlState::kWorldSelect; }, 60));
  EXPECT_EQ(state.GetRequest(), 0);

  m_context->m_pTaskSys->AddTask(CTaskHtmlHelp::kTaskId, new CTaskHtmlHelp(kHelpArea, 1), 0);
  const auto pageShown = [&] {
    const std::vector<uint32_t> pixels = ScreenPixels(m_window, kWidth, kHeight);
    return !pixels.empty() &&
           pixels[size_t(kHelpArea.top + 200) * kWidth + kHelpArea.left + 200] == kHelpBack;
  };
  ASSERT_TRUE(Until([&] { return m_context->IsHtmlHelpOpen() && pageShown(); }, 300));
  ClickAt({kHelpArea.left + 12, kHelpArea.top + 6});
  EXPECT_TRUE(Until([&] { return !m_context->IsHtmlHelpOpen(); }, 100));
  EXPECT_FALSE(pageShown());
}

}  // namespace
