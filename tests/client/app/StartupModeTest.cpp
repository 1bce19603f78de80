// The first modes on the headless host: the start-up mode applies the display
// options (full screen from Windowed=0 covers the desktop without a frame),
// takes the foreground and asks for the title with a fade; the fade-out and
// the title's fade-in cover the first frames, worked out here from the fade's
// rule: black drawn over the frame with alpha k/30 of 255 at the k-th step.
#include "CAppWndCl.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CTaskModeDataStartup.h"
#include "CZorvAppCl.h"

#include "ClientProcess.h"
#include "GameFrame.h"
#include "GameDataFiles.h"
#include "ScratchFolder.h"

#include <DX9_CNDxGraphics.h>
#include <Gam_CNBaseGame.h>
#include <Gam_CNGameProperty.h>
#include <Gam_CNTaskCtrl.h>
#include <Gam_CNTaskSys.h>
#include <Sys_CNAllPurposeDataMap.h>
#include <layer/clock.h>
#include <layer/headless.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class StartupMode : public ::testing::Test {
 protected:
  void SetUp() override { layer::headless::Reset(); }
  void TearDown() override { layer::headless::Reset(); }

  // Starts the client with the options file's lines.
  void Start(const std::string& options) {
    zorvtest::WriteStaticDataFiles(folder_, "data");
    folder_.Write("userdata/gameoption.ini", "[GameProperty]\r\n" + options);
    ASSERT_TRUE(app_.InitInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL, nullptr));
    window_ = app_.m_pMainWnd->m_hWnd;
  }
  // One frame of one advancing step, as the game runs it.
  void Frame() { zorvtest::StepGameFrame(); }
  // Frames until the controller's mode is `mode`; false after `limit` frames.
  bool FramesUntilMode(uint32_t mode, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (Ctrl()->GetMode() == mode) return true;
      Frame();
    }
    return Ctrl()->GetMode() == mode;
  }
  qvk::CNTaskCtrl* Ctrl() const { return GetGameContext()->m_pTaskSys->GetTaskCtrl(); }
  // The start-up task's state in the mode data.
  uint32_t StartupState() const {
    qvk::CNAllPurposeDataMap* map = GetGameContext()->m_pDataMap;
    qvk::CNAllPurposeDataMap::Ref data = map->Take(CTaskModeDataStartup::kDataId);
    const uint32_t state = static_cast<CTaskModeDataStartup*>(data.Get())->m_nStep;
    map->Register(CTaskModeDataStartup::kDataId, data);
    return state;
  }
  bool HasData(int32_t id) const { return GetGameContext()->m_pDataMap->IsRegisted(id); }
  bool HasTask(uint32_t id) const { return GetGameContext()->m_pTaskSys->FindTask(id) != nullptr; }
  // The green channel in the middle of the last presented frame.
  int CentreGreen() const {
    const layer::headless::PresentedFrame frame = layer::headless::LastPresentedFrame(window_);
    return static_cast<int>((frame.pixels[frame.pixels.size() / 2 + frame.width / 2] >> 8) & 0xFF);
  }
  void Close() {
    app_.m_bConfirmClose = 0;
    PostMessageA(window_, WM_CLOSE, 0, 0);
    EXPECT_EQ(app_.Run(), 0);
  }

  ScratchFolder folder_;
  CZorvAppCl app_;
  HWND window_ = nullptr;
};

TEST_F(StartupMode, StartUpRunsItsStepsThenTheTitleFollowsAfterTheFade) {
  Start("");
  Frame();
  EXPECT_EQ(Ctrl()->GetMode(), 1u);
  EXPECT_TRUE(HasData(1));
  for (const uint32_t task : {10u, 20u, 30u}) EXPECT_TRUE(HasTask(task)) << task;
  EXPECT_EQ(app_.m_bStartupDone, 0);
  ASSERT_TRUE(FramesUntilMode(2, 100));
  EXPECT_EQ(app_.m_bStartupDone, 1);
  EXPECT_FALSE(HasData(1));
  EXPECT_TRUE(HasData(2));
  // The title's own tasks took the ids.
  for (const uint32_t task : {10u, 20u, 30u, 152u}) EXPECT_TRUE(HasTask(task)) << task;
  EXPECT_TRUE(HasTask(200));  // the fade-in runs
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_FALSE(HasTask(200));
  // Windowed=1 keeps the window with its frame.
  EXPECT_TRUE(g_pGameInterface->m_pGraphics->m_bWindowed);
  EXPECT_NE(GetWindowLongA(window_, GWL_STYLE) & WS_CAPTION, 0);
  Close();
  // The leave of the current mode ran at the end: no mode data is left over
  // (the sanitizer would report it), and the log closes.
  EXPECT_NE(zorvtest::ReadUtf16File(folder_.Path() / "log" / "client_0.log").find(u" log end. "),
            std::u16string::npos);
}

// A white clear colour shows the fade: at the k-th drawn step of the
// fade-out the frame is covered with black of alpha 255 k / 30 (rounded
// down), so the channel reads 255 minus that; after the black frames of the
// switch, the title's fade-in covers the k-th step with alpha 255 (30 - k) / 30.
TEST_F(StartupMode, TheFirstFramesFadeToBlackAndTheTitleFadesInFromBlack) {
  Start("FrameBufferDepth=1\r\n");  // 32-bit: the channels hold the blend exactly
  GetGameContext()->m_dwClearColor = 0xFFFFFFFF;
  std::vector<int> greens;
  for (int i = 0; i < 80 && Ctrl()->GetMode() != 2; ++i) {
    Frame();
    greens.push_back(CentreGreen());
  }
  ASSERT_EQ(Ctrl()->GetMode(), 2u);
  // Without the title's picture (its logos come after the fade) the frame is the clear colour.
  GetGameContext()->m_pTaskSys->KillTaskID(30, 0);
  for (int i = 0; i < 35; ++i) {
    Frame();
    greens.push_back(CentreGreen());
  }
  // Before the fade the screen is the clear colour.
  EXPECT_EQ(greens.front(), 255);
  auto at = std::find_if(greens.begin(), greens.end(), [](int g) { return g < 255; });
  ASSERT_GE(greens.end() - at, 30);
  for (int k = 1; k <= 30; ++k, ++at) EXPECT_NEAR(*at, 255 - 255 * k / 30, 1) << "fade-out step " << k;
  at = std::find_if(at, greens.end(), [](int g) { return g != 0; });
  ASSERT_GE(greens.end() - at, 30);
  for (int k = 1; k <= 29; ++k, ++at) EXPECT_NEAR(*at, 255 - 255 * (30 - k) / 30, 1) << "fade-in step " << k;
  EXPECT_EQ(greens.back(), 255);
  Close();
}

TEST_F(StartupMode, WindowedZeroCoversTheDesktopWithoutAFrame) {
  Start("Windowed=0\r\n");
  ASSERT_TRUE(FramesUntilMode(2, 100));
  qvk::CNDxGraphics* graphics = g_pGameInterface->m_pGraphics;
  EXPECT_FALSE(graphics->m_bWindowed);
  EXPECT_EQ(graphics->m_d3dsdBackBuffer.Width, 800u);
  EXPECT_EQ(graphics->m_d3dsdBackBuffer.Height, 600u);
  RECT rect{};
  bool bordered = true;
  ASSERT_TRUE(layer::headless::SurfacePlacement(window_, &rect, &bordered));
  EXPECT_FALSE(bordered);
  RECT desktop{};
  GetWindowRect(GetDesktopWindow(), &desktop);
  EXPECT_EQ(rect.left, desktop.left);
  EXPECT_EQ(rect.top, desktop.top);
  EXPECT_EQ(rect.right, desktop.right);
  EXPECT_EQ(rect.bottom, desktop.bottom);
  EXPECT_EQ(GetWindowLongA(window_, GWL_STYLE) & WS_CAPTION, 0);
  // Frames still come: 800x600 back buffers shown on the whole surface.
  Frame();
  EXPECT_EQ(layer::headless::LastPresentedFrame(window_).width, 800);
  Close();
  // The option stays as the user wrote it.
  EXPECT_NE(folder_.Read("userdata/gameoption.ini").find("Windowed=0"), std::string::npos);
}

// A windowed start moves the window to the saved place; Alt+Return then
// switches to full screen and back and stores the choice.
TEST_F(StartupMode, TheSavedPlaceAndAltReturn) {
  Start("Windowed_X=40\r\nWindowed_Y=30\r\n");
  ASSERT_TRUE(FramesUntilMode(2, 100));
  RECT placed{};
  GetWindowRect(window_, &placed);
  EXPECT_EQ(placed.left, 40);
  EXPECT_EQ(placed.top, 30);
  SendMessageA(window_, WM_COMMAND, 32801, 0);
  EXPECT_FALSE(g_pGameInterface->m_pGraphics->m_bWindowed);
  EXPECT_EQ(g_pGameInterface->m_pGameOption->GetInt(1), 0);
  SendMessageA(window_, WM_COMMAND, 32801, 0);
  EXPECT_TRUE(g_pGameInterface->m_pGraphics->m_bWindowed);
  EXPECT_EQ(g_pGameInterface->m_pGameOption->GetInt(1), 1);
  EXPECT_EQ(g_pGameInterface->m_pGraphics->m_d3dsdBackBuffer.Width, 800u);
  Close();
}

// A restart keeps the last session's log as client_0.old.log and begins
// client_0.log afresh.
TEST_F(StartupMode, ARestartKeepsTheLastSessionsLog) {
  folder_.Write("log/client_0.log", "the last session");
  Start("");
  EXPECT_EQ(folder_.Read("log/client_0.old.log"), "the last session");
  EXPECT_EQ(folder_.Read("log/client_0.log").find("the last session"), std::string::npos);
  Close();
}

// A first start (no place saved) centres the 800 x 600 window on the
// headless host's 1024 x 768 desktop; a saved place that lies partly off the
// desktop is moved onto it.
TEST(StartupPlace, AFirstStartIsCentredAndASavedPlaceStaysOnTheDesktop) {
  const struct {
    const char* options;
    LONG left, top;
  } cases[] = {
      {"", 112, 84},
      {"Windowed_X=900\r\nWindowed_Y=700\r\n", 224, 168},
      {"Windowed_X=-50\r\nWindowed_Y=-20\r\n", 0, 0},
      {"Windowed_X=0\r\nWindowed_Y=5\r\n", 0, 5},
  };
  for (const auto& c : cases) {
    layer::headless::Reset();
    ScratchFolder folder;
    zorvtest::WriteStaticDataFiles(folder, "data");
    folder.Write("userdata/gameoption.ini", std::string("[GameProperty]\r\n") + c.options);
    CZorvAppCl app;
    ASSERT_TRUE(app.InitInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL, nullptr));
    for (int i = 0; i < 100 && GetGameContext()->m_pTaskSys->GetTaskCtrl()->GetMode() != 2; ++i)
      zorvtest::StepGameFrame();
    RECT placed{};
    GetWindowRect(app.m_pMainWnd->m_hWnd, &placed);
    EXPECT_EQ(std::vector<LONG>({placed.left, placed.top}), std::vector<LONG>({c.left, c.top})) << c.options;
    app.m_bConfirmClose = 0;
    PostMessageA(app.m_pMainWnd->m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(app.Run(), 0);
  }
  layer::headless::Reset();
}

// While the display change is locked (a movie holds it) Alt+Return does
// nothing; once the lock is let go it switches.
TEST_F(StartupMode, AltReturnWaitsWhileTheDisplayChangeIsLocked) {
  Start("");
  ASSERT_TRUE(FramesUntilMode(2, 100));
  qvk::CNDxGraphics* graphics = g_pGameInterface->m_pGraphics;
  graphics->ForbidDisplayChange();
  graphics->ForbidDisplayChange();
  SendMessageA(window_, WM_COMMAND, 32801, 0);
  EXPECT_TRUE(graphics->m_bWindowed);
  EXPECT_EQ(g_pGameInterface->m_pGameOption->GetInt(1), 1);
  graphics->PermitDisplayChange();
  SendMessageA(window_, WM_COMMAND, 32801, 0);
  EXPECT_TRUE(graphics->m_bWindowed) << "one lock is still held";
  graphics->PermitDisplayChange();
  SendMessageA(window_, WM_COMMAND, 32801, 0);
  EXPECT_FALSE(graphics->m_bWindowed);
  EXPECT_EQ(g_pGameInterface->m_pGameOption->GetInt(1), 0);
  Close();
}

// The saved window is its client size without the frame: a round trip
// through full screen and back to the options' size gives the same window.
TEST_F(StartupMode, ASavedWindowComesBackWithItsClientSize) {
  Start("");
  ASSERT_TRUE(FramesUntilMode(2, 100));
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(window_, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongA(window_, GWL_EXSTYLE)));
  const int frameW = frame.right - frame.left, frameH = frame.bottom - frame.top;
  ASSERT_TRUE(SetWindowPos(window_, nullptr, 40, 30, 700 + frameW, 500 + frameH, SWP_NOZORDER));
  GetGameContext()->SaveWindowPlacement();
  qvk::CNGameProperty& options = *g_pGameInterface->m_pGameOption;
  EXPECT_EQ(options.GetInt(10), 700);
  EXPECT_EQ(options.GetInt(11), 500);
  SendMessageA(window_, CAppWndCl::WM_SWITCH_DISPLAY_OPTIONS, 0, 0);
  ASSERT_FALSE(g_pGameInterface->m_pGraphics->m_bWindowed);
  SendMessageA(window_, CAppWndCl::WM_SWITCH_DISPLAY_OPTIONS, 1, 0);
  ASSERT_TRUE(g_pGameInterface->m_pGraphics->m_bWindowed);
  RECT client{};
  GetClientRect(window_, &client);
  EXPECT_EQ(client.right - client.left, 700);
  EXPECT_EQ(client.bottom - client.top, 500);
  EXPECT_EQ(g_pGameInterface->m_pGraphics->m_d3dsdBackBuffer.Width, 700u);
  GetGameContext()->SaveWindowPlacement();
  EXPECT_EQ(options.GetInt(10), 700) << "saved again, the size does not grow";
  EXPECT_EQ(options.GetInt(11), 500);
  Close();
}

// With many steps due in every frame the start-up task still moves one state
// a frame: each state asks for the frame's other steps to be dropped. The
// foreground state puts the task, not the thread, to sleep for one walk.
TEST_F(StartupMode, EachStartUpStateTakesAFrameOfItsOwn) {
  Start("");
  layer::UseTestClock(true);
  qvk::CNBaseGame* game = g_pGameInterface->m_pBaseGame;
  std::vector<uint32_t> states;
  bool sleptAfterForeground = false;
  for (int i = 0; i < 20 && (i == 0 || HasData(1)); ++i) {
    layer::AdvanceTestClock(100);  // six steps due
    layer::TakeTestClockSleeps();
    game->ExecFrame();
    const std::vector<uint32_t> sleeps = layer::TakeTestClockSleeps();
    if (!HasData(1)) continue;
    const uint32_t state = StartupState();
    if (states.empty() || states.back() != state) states.push_back(state);
    if (state == 9 && states.size() > 1 && states[states.size() - 2] == 8) {
      sleptAfterForeground = GetGameContext()->m_pTaskSys->FindTask(20)->IsSleeping();
      // The frame's own sleep of 1 ms comes once; the task slept no thread.
      EXPECT_EQ(std::count(sleeps.begin(), sleeps.end(), 1u), 1);
    }
  }
  layer::UseTestClock(false);
  EXPECT_EQ(states, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 8, 9, 11}));
  EXPECT_TRUE(sleptAfterForeground);
  Close();
}

}  // namespace
