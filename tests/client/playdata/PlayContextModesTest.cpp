// The game context around play: what play-in hands the floors, what tells
// that play data is ready, what leaving the field resets, where the ways to
// the title and the error screen leave the title scene, and the window
// switches and placement the main window keeps.
#include "AssertRecorder.h"
#include "CActorManagerCl.h"
#include "CFloorManagerCl.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CMyCharaDataCl.h"
#include "CTtlState.h"
#include "EmoteList.h"
#include "GameOptions.h"
#include "InputWindow.h"
#include "PlayContextFixture.h"

#include <DX9_CNDxGraphics.h>
#include <Gam_CNGameProperty.h>
#include <Gam_CNTaskCtrl.h>
#include <Gam_CNTaskSys.h>
#include <Win_CBaseAppWnd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class PlayContextModesTest : public zorvtest::PlayContextFixture {
 protected:
  void TearDown() override {
    mainWnd.m_hWnd = nullptr;
    gi.m_pMainWnd = nullptr;
    gi.m_pGraphics = nullptr;
    PlayContextFixture::TearDown();
  }
  // The game options with their defaults, held by the game interface.
  qvk::CNGameProperty& Options() {
    if (gi.m_pGameOption == nullptr) {
      gi.m_pGameOption = new qvk::CNGameProperty;
      RegisterGameOptions(*gi.m_pGameOption);
    }
    return *gi.m_pGameOption;
  }
  // The main window is the test's window, in a window or full screen.
  void UseMainWindow(bool bWindowed) {
    mainWnd.m_hWnd = window.Handle();
    gi.m_pMainWnd = &mainWnd;
    graphics.m_bWindowed = bWindowed;
    gi.m_pGraphics = &graphics;
  }

  InputWindow window;
  qvk::CNBaseAppWnd mainWnd;
  qvk::CNDxGraphics graphics;
};

TEST_F(PlayContextModesTest, PlayInHandsTheFloorsTheMapCacheModeOption) {
  const struct {
    int32_t option;
    uint32_t capacity;
  } cases[] = {{13, 3}, {0x4, 2}, {0x8, 3}, {0x3, 1}, {0, 1}};  // 13: the default
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    // The option is a hex value of the options file.
    char text[64];
    std::snprintf(text, sizeof text, "[GameProperty]\r\nFieldMapCacheMode=%x\r\n", c.option);
    folder.Write("userdata/gameoption.ini", text);
    ASSERT_TRUE(LoadGameOptions(Options()));
    context->ResetPlay();
    ASSERT_TRUE(context->InitPlay());
    EXPECT_EQ(context->m_pFloorManager->GetCacheMode(), static_cast<uint32_t>(c.option));
    EXPECT_EQ(context->m_pFloorManager->GetCacheCapacity(), c.capacity);
  }
}

TEST_F(PlayContextModesTest, PlayDataIsReadyWithTheActorManagerAndTheItemKeyMapLivesWithPlay) {
  EXPECT_TRUE(context->HasActorManager());
  EXPECT_NE(context->m_pItemKeyIds, nullptr);
  CActorManagerCl* actors = context->m_pActorManager;
  context->m_pActorManager = nullptr;
  EXPECT_FALSE(context->HasActorManager()) << "own data without actors is not ready";
  context->m_pActorManager = actors;
  context->ResetPlay();
  EXPECT_FALSE(context->HasActorManager());
  EXPECT_EQ(context->m_pItemKeyIds, nullptr);
}

TEST_F(PlayContextModesTest, LeavingTheFieldHidesTheEmotesTheServerGranted) {
  BuildEmoteList();
  constexpr uint32_t kAlways = 10201000, kGranted = 10201014, kUngranted = 10201016;
  MarkEmoteListEntry(kGranted);
  ASSERT_EQ(FindEmoteListEntry(kGranted)->dwState, 2u);
  context->EndPlay();
  EXPECT_EQ(FindEmoteListEntry(kGranted)->dwState, 1u);
  EXPECT_EQ(FindEmoteListEntry(kUngranted)->dwState, 1u);
  EXPECT_EQ(FindEmoteListEntry(kAlways)->dwState, 0u) << "an emote always there stays";
}

// Both ways leave the title scene at its menu screen, camera at stop 1
// (-3200, -600), whether the task system takes the request or not (the
// second comes while the first waits).
TEST_F(PlayContextModesTest, TheWaysToTheTitleAndTheErrorScreenLeaveTheTitleAtItsMenu) {
  ASSERT_TRUE(context->m_pTaskSys->SetTaskCtrl(1, new qvk::CNTaskCtrl));
  CTtlState& title = *context->m_pTtlState;
  for (const bool toError : {false, true}) {
    SCOPED_TRACE(toError ? "error screen" : "title");
    title.ResetToStart();
    ASSERT_EQ(title.GetState(), CTtlState::kStart);
    if (toError) {
      testsupport::ExpectAssert("Gam_CNTaskCtrl.cpp: 0");
      EXPECT_FALSE(context->EnterErrorMode(false));
    } else {
      EXPECT_TRUE(context->ReturnToTitle(true));
    }
    EXPECT_EQ(title.GetState(), CTtlState::kTitleMenu);
    EXPECT_EQ(title.GetCamera()[0], -3200.0f);
    EXPECT_EQ(title.GetCamera()[1], -600.0f);
    EXPECT_TRUE(title.IsSettled());
    EXPECT_EQ(title.GetSceneClock(), 602);
  }
}

TEST_F(PlayContextModesTest, TheWindowsPlaceAndClientSizeGoIntoTheOptionsOnlyInAWindow) {
  qvk::CNGameProperty& options = Options();
  for (int id = 8; id <= 11; ++id) options.SetInt(id, 1234);
  UseMainWindow(false);
  context->SaveWindowPlacement();
  for (int id = 8; id <= 11; ++id) EXPECT_EQ(options.GetInt(id), 1234) << "full screen, option " << id;

  UseMainWindow(true);
  ASSERT_TRUE(SetWindowPos(window.Handle(), nullptr, 40, 30, 700, 520, SWP_NOZORDER));
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(window.Handle(), GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongA(window.Handle(), GWL_EXSTYLE)));
  context->SaveWindowPlacement();
  EXPECT_EQ(options.GetInt(8), 40);
  EXPECT_EQ(options.GetInt(9), 30);
  EXPECT_EQ(options.GetInt(10), 700 - (frame.right - frame.left));
  EXPECT_EQ(options.GetInt(11), 520 - (frame.bottom - frame.top));

  mainWnd.m_hWnd = nullptr;
  for (int id = 8; id <= 11; ++id) options.SetInt(id, 1234);
  context->SaveWindowPlacement();
  EXPECT_EQ(options.GetInt(8), 1234) << "no window";
}

// 1026 (the options window's switch) and 1025 (the field's leave) reach the
// main window with the value first and 0 second, at once or posted.
TEST_F(PlayContextModesTest, TheDisplaySwitchesReachTheMainWindow) {
  std::vector<std::string> got;
  InputWindow::CurrentHook() = [&](HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != 1025 && message != 1026) return false;
    got.push_back(std::to_string(message) + " " + std::to_string(wParam) + " " + std::to_string(lParam));
    return true;
  };
  PostAppCommand1026(1, false);
  UseMainWindow(true);
  PostAppCommand1026(1, false);
  PostAppCommand1025(0, false);
  EXPECT_EQ(got, (std::vector<std::string>{"1026 1 0", "1025 0 0"})) << "sent at once; none without a window";
  got.clear();
  PostAppCommand1026(0, true);
  PostAppCommand1025(1, true);
  EXPECT_TRUE(got.empty()) << "posted: not yet";
  InputWindow::Pump();
  EXPECT_EQ(got, (std::vector<std::string>{"1026 0 0", "1025 1 0"}));
  InputWindow::CurrentHook() = nullptr;
}

}  // namespace
