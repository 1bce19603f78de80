// The title's music on a real display: Zorv_CL started on the sample title
// data starts "MSC_MAIN_TITLE.dat" when the camera's pan begins, heard on
// SDL's silent "dummy" audio driver; without any audio device the client
// reaches the title menu all the same.
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CTtlState.h"
#include "CZorvAppCl.h"

#include "GameDataFiles.h"
#include "MediaWriter.h"
#include "ScratchFolder.h"
#include "SmokeDesktop.h"
#include "TitleDataFiles.h"

#include <DX9_CNDsBgmManager.h>
#include <Gam_CNBaseGame.h>
#include <Gam_CNGameSound2.h>
#include <Gam_CNTaskCtrl.h>
#include <Gam_CNTaskSys.h>
#include <layer/host.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

using namespace zorvtest;

// Each test picks its audio driver through Start, then advances the game by hand with Until; the
// application's own loop, m_app.Run, is entered in TearDown to handle the close.
class SdlTitleMusic : public ::testing::Test {
 protected:
  void Start(const char* pszAudioDriver) {
    // Set before InitInstance because SDL reads this variable when it opens audio; the 1 replaces
    // a value already in the environment.
    setenv("SDL_AUDIODRIVER", pszAudioDriver, 1);
    std::vector<Sms2Message> messages = DefaultMessages();
    for (const Sms2Message& m : TitleMessages()) messages.push_back(m);
    WriteStaticDataFiles(m_folder, "data", messages);
    ASSERT_TRUE(WriteTone((m_folder.Path() / "data/resource/MSC_MAIN_TITLE.dat").string(), Tone{4.0, 330.0, 0.2}));
    ASSERT_TRUE(layer::UseHost(layer::SdlHost()));
    ASSERT_TRUE(m_app.InitInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL, nullptr));
    // Stays null when start-up fails earlier, which tells TearDown there is no window to close.
    m_window = m_app.m_pMainWnd->m_hWnd;
    m_context = GetGameContext();
    ASSERT_NE(m_context, nullptr);
  }
  void TearDown() override {
    if (m_window != nullptr) {
      m_app.m_bConfirmClose = 0;
      // Posted, not sent: the message waits in the queue until Run's loop takes it.
      PostMessageA(m_window, WM_CLOSE, 0, 0);
      EXPECT_EQ(m_app.Run(), 0);
    }
    EXPECT_TRUE(layer::UseHost(layer::HeadlessHost()));
    unsetenv("SDL_AUDIODRIVER");
  }
  void Frame() {
    smoketest::PumpMessages(5);
    g_pGameInterface->m_pBaseGame->ExecFrame();
  }
  // The condition is tested before each frame and once more at the end, so one never met in 600
  // frames is evaluated 601 times; it must have no side effects.
  bool Until(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames && !done(); ++i) Frame();
    return done();
  }
  // The title state once the camera's pan has begun.
  CTtlState& ReachPan() {
    CTtlState& state = *m_context->m_pTtlState;
    // The step count must pass 1 too, since the music test reads the music id right after this
    // returns.
    EXPECT_TRUE(Until([&] { return state.GetState() == CTtlState::kAttractPan && state.GetStepCount() > 1; }, 3600));
    return state;
  }

  ScratchFolder m_folder;
  CZorvAppCl m_app;
  HWND m_window = nullptr;
  CGameContextCl* m_context = nullptr;
};

TEST_F(SdlTitleMusic, TheTitleMusicStartsWithThePan) {
  Start("dummy");
  CTtlState& state = ReachPan();
  // Rules out a negative id first, or two equal failure values could satisfy the name comparison
  // below.
  ASSERT_GE(state.GetMusicId(), 0);
  qvk::CNDsBgmManager* bgm = g_pGameInterface->m_pSound2->m_pBgmManager;
  ASSERT_NE(bgm, nullptr);
  EXPECT_EQ(bgm->FindBgmByName("MSC_MAIN_TITLE.dat"), state.GetMusicId());
  EXPECT_TRUE(Until([&] { return bgm->GetBgmState(state.GetMusicId()) == qvk::NBGM_PLAYING; }, 600));
}

TEST_F(SdlTitleMusic, WithoutAnAudioDeviceTheTitleRunsSilently) {
  Start("no-such-driver");
  ReachPan();
  CTtlState& state = *m_context->m_pTtlState;
  // No key is sent, so the pan has to end by itself within a fresh 3600 frames.
  EXPECT_TRUE(Until([&] { return state.GetState() == CTtlState::kTitleMenu; }, 3600));
  EXPECT_EQ(m_context->m_dwErrorCode, 0u);
}

}  // namespace
