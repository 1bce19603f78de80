// The client's application and main window on the headless host: the window
// string 505 names, its 800x600 client area, and closing with the Yes/No box.
#include "CAppWndCl.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CImageSrcRegistry.h"
#include "CVrpProcessCl.h"
#include "CZorvAppCl.h"
#include "GameOptions.h"

#include "ClientProcess.h"
#include "GameFrame.h"
#include "Dx8_CNKeyMapManager.h"
#include "DX9_CNDxGraphics.h"
#include "Gam_CNBaseGame.h"
#include "Gam_CNGameProperty.h"
#include "Gam_CNTaskSys.h"
#include "Gam_CNVrpSys.h"
#include "GameDataFiles.h"
#include "Win_CWindowsIme.h"
#include "ZivA_CNFontManager.h"
#include "ZivA_CNIconManager.h"

#include "ScratchFolder.h"

#include <ZivA_CNTaskFunctions.h>
#include <layer/clock.h>
#include <layer/headless.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The close box's texts in code page 932.
const std::string kCloseCaption =
    "\x81w\x83]\x83\x8B\x83\x94\x83"
    "B\x83"
    "A\x81x\x8FI\x97\xB9\x8Am\x94"
    "F";

class ZorvAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    layer::headless::Reset();
    zorvtest::WriteStaticDataFiles(folder_, "data");
    ASSERT_TRUE(app_.InitInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL, nullptr));
    ASSERT_NE(app_.m_pMainWnd, nullptr);
    window_ = app_.m_pMainWnd->m_hWnd;
  }
  void TearDown() override { layer::headless::Reset(); }

  ScratchFolder folder_;  // start-up writes ./log and ./userdata here
  CZorvAppCl app_;
  HWND window_ = nullptr;
};

TEST_F(ZorvAppTest, OpensTheShownMainWindowNamedByString505) {
  EXPECT_STREQ(app_.m_szClassName, "ZORV");
  char name[16];
  ASSERT_EQ(GetClassNameA(window_, name, sizeof(name)), 4);
  EXPECT_STREQ(name, "ZORV");
  RECT client{};
  ASSERT_TRUE(GetClientRect(window_, &client));
  EXPECT_EQ(client.right, 800);
  EXPECT_EQ(client.bottom, 600);
  EXPECT_EQ(GetClassLongA(window_, GCL_STYLE), 0x2Bu);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window_, GWL_STYLE)), 0x06CE0000u | WS_VISIBLE);
  EXPECT_TRUE(layer::headless::SurfaceVisible(window_));
  EXPECT_NE(app_.m_pMainWnd->m_hAccel, nullptr);
  EXPECT_EQ(GetForegroundWindow(), window_);
  app_.m_bConfirmClose = 0;
  PostMessageA(window_, WM_CLOSE, 0, 0);
  EXPECT_EQ(app_.Run(), 0);
}

TEST_F(ZorvAppTest, CloseAnsweredYesEndsRunWithZero) {
  layer::headless::AnswerNextMessageBox(IDYES);
  layer::headless::PressCloseButton(window_);
  EXPECT_EQ(app_.Run(), 0);
  ASSERT_EQ(layer::headless::MessageBoxes().size(), 1u);
  const auto& box = layer::headless::MessageBoxes()[0];
  EXPECT_EQ(box.caption, kCloseCaption);
  EXPECT_EQ(box.owner, window_);
  EXPECT_EQ(box.type, static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION));
  EXPECT_EQ(app_.m_bClosing, 1);
  EXPECT_FALSE(IsWindow(window_));
  EXPECT_EQ(app_.m_pMainWnd, nullptr);
}

TEST_F(ZorvAppTest, CloseAnsweredNoKeepsTheProgramRunning) {
  layer::headless::AnswerNextMessageBox(IDNO);
  SendMessageA(window_, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(window_));
  EXPECT_EQ(app_.m_bClosing, 0);
  MSG msg{};
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));

  layer::headless::AnswerNextMessageBox(IDYES);
  layer::headless::PressCloseButton(window_);
  EXPECT_EQ(app_.Run(), 0);
  EXPECT_EQ(layer::headless::MessageBoxes().size(), 2u);
}

TEST_F(ZorvAppTest, StartUpOpensTheLogAndStartsTheGameWithItsFileSystemShutdownEndsThem) {
  EXPECT_TRUE(folder_.Exists("userdata"));
  EXPECT_TRUE(folder_.Exists("log/client_0.log"));
  EXPECT_TRUE(app_.UsePeekMessage());  // the loop polls and runs frames from now on
  ASSERT_NE(g_pGameInterface, nullptr);
  EXPECT_NE(g_pGameInterface->m_pFileSys, nullptr);

  app_.m_bConfirmClose = 0;
  PostMessageA(window_, WM_CLOSE, 0, 0);
  EXPECT_EQ(app_.Run(), 0);
  EXPECT_FALSE(app_.UsePeekMessage());
  EXPECT_EQ(g_pGameInterface, nullptr);

  // UTF-16LE: the end banner is the last line, after the start-up lines.
  const std::u16string text = zorvtest::ReadUtf16File(folder_.Path() / "log" / "client_0.log");
  EXPECT_NE(text.find(u"FileSystem Initialized."), std::u16string::npos);
  // The options steer the device, so they come first; a missing file is written with every key.
  EXPECT_LT(text.find(u"GameBase...Initialized."), text.find(u"Property Loaded."));
  EXPECT_LT(text.find(u"Property Loaded."), text.find(u"DirectGraphics Initialized."));
  EXPECT_NE(folder_.Read("userdata/gameoption.ini").find("FrameBufferDepth=0"), std::string::npos);
  EXPECT_LT(text.find(u"DirectInput Initialized."), text.find(u"FileSystem Initialized."));
  EXPECT_NE(text.find(u"Client Initialize Completed."), std::u16string::npos);
  EXPECT_NE(text.find(u" log end. "), std::u16string::npos);
  EXPECT_GT(text.find(u" log end. "), text.find(u"Client Initialize Completed."));
}

// After the static data the common image sources are registered: the haze
// images and the skill-name strips, ids 1 to 59, and no error line.
TEST_F(ZorvAppTest, StartUpRegistersTheCommonImageSources) {
  CImageSrcRegistry* registry = g_pGameInterface->m_pImageSrcRegistry;
  for (const int32_t id : {1, 9, 10, 59}) EXPECT_NE(registry->Find(id), nullptr) << id;
  EXPECT_EQ(registry->Find(60), nullptr);
  app_.m_bConfirmClose = 0;
  PostMessageA(window_, WM_CLOSE, 0, 0);
  EXPECT_EQ(app_.Run(), 0);
  const std::u16string text = zorvtest::ReadUtf16File(folder_.Path() / "log" / "client_0.log");
  EXPECT_EQ(text.find(u"ImageSrcManager"), std::u16string::npos);
}

TEST_F(ZorvAppTest, StartUpBindsInputKeyMapsAndImeToTheWindowAndStepsSampleTheKeys) {
  ASSERT_NE(g_pGameInterface, nullptr);
  EXPECT_EQ(g_pGameInterface->m_pInput->GetWindow(), window_);
  qvk::CNKeyMapManager* keyMapMan = g_pGameInterface->m_pKeyMapMan;
  EXPECT_EQ(keyMapMan->GetKeyMapStateID(), 0);
  EXPECT_TRUE(g_pGameInterface->m_pWindowsIME->HasContext());
  EXPECT_EQ(g_pGameInterface->m_pKeyMapperMan, nullptr);

  // A frame after a clock reset (elapsed 0) does not sample; one that advances does.
  zorvtest::StepGameFrame({.elapsedMs = 0});
  EXPECT_FALSE(keyMapMan->HasSampled());
  zorvtest::StepGameFrame();
  EXPECT_TRUE(keyMapMan->HasSampled());
  EXPECT_EQ(keyMapMan->GetKeyMapStateID(), 1);
  app_.m_bConfirmClose = 0;
  PostMessageA(window_, WM_CLOSE, 0, 0);
  EXPECT_EQ(app_.Run(), 0);
}

TEST_F(ZorvAppTest, EachForegroundStepThatAdvancesTheClockTicksTheFontAndIconCaches) {
  ASSERT_NE(g_pGameInterface, nullptr);
  qvk::CNFontManager* fonts = g_pGameInterface->m_pFontMan;
  qvk::CNIconManager* icons = g_pGameInterface->m_pIconMan;
  ASSERT_NE(fonts, nullptr);
  ASSERT_NE(icons, nullptr);
  ASSERT_NE(GetGameContext()->m_pTaskSys->FindTask(4), nullptr);
  const uint32_t fontFrame = fonts->GetFrameCounter(), iconFrame = icons->GetFrameCounter();
  // A frame right after a clock reset, then one of two steps.
  zorvtest::StepGameFrame({.elapsedMs = 0});
  zorvtest::StepGameFrame({.steps = 2});
  EXPECT_EQ(fonts->GetFrameCounter(), fontFrame + 2);
  EXPECT_EQ(icons->GetFrameCounter(), iconFrame + 2);
  app_.m_bConfirmClose = 0;
  PostMessageA(window_, WM_CLOSE, 0, 0);
  EXPECT_EQ(app_.Run(), 0);
}

// Records the step records the task system hands it, and its end.
class ProbeTask : public qvk::CNTask {
 public:
  explicit ProbeTask(std::vector<qvk::t_NTaskFrameInfo>* pSeen, bool* pEnded)
      : seen_(pSeen), ended_(pEnded) {}
  void Exec(const qvk::t_NTaskFrameInfo& info) override { seen_->push_back(info); }
  void Term() override { *ended_ = true; }

 private:
  std::vector<qvk::t_NTaskFrameInfo>* seen_;
  bool* ended_;
};

TEST_F(ZorvAppTest, TheProcessMainRunsItsTaskSystemEachStepAndEndsWithTheGame) {
  ASSERT_NE(g_pGameInterface, nullptr);
  qvk::CNVrpSys* vrpSys = g_pGameInterface->m_pVrpSys;
  ASSERT_EQ(vrpSys->GetProcessCount(), 1u);
  qvk::CNVrpProcess* process = vrpSys->FindProcessByName("main");
  ASSERT_NE(process, nullptr);
  EXPECT_EQ(vrpSys->GetFgProcess(), process);
  EXPECT_EQ(process->GetProcessId(), 1u);
  CGameContextCl* context = GetGameContext();
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context, static_cast<CVrpProcessCl*>(process)->m_pGameContext);
  qvk::CNTaskSys* taskSys = context->m_pTaskSys;
  ASSERT_NE(taskSys, nullptr);
  ASSERT_NE(taskSys->GetTaskCtrl(), nullptr);
  EXPECT_EQ(taskSys->FindTask(1), taskSys->GetTaskCtrl());
  EXPECT_EQ(qvk::NGetFadeTaskId(), 200u);

  std::vector<qvk::t_NTaskFrameInfo> seen;
  bool ended = false;
  ASSERT_NE(taskSys->AddTask(50, new ProbeTask(&seen, &ended), 0), nullptr);
  // A frame of three due steps: only the last one draws; elapsed passes unchanged.
  zorvtest::StepGameFrame({.steps = 3});
  ASSERT_EQ(seen.size(), 3u);
  for (uint32_t step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(seen[step].m_pTaskSys, taskSys);
    EXPECT_TRUE(seen[step].m_bForeground);
    EXPECT_EQ(seen[step].m_bDraw, step == 2);
    EXPECT_EQ(seen[step].m_uStepCount, 3u);
    EXPECT_EQ(seen[step].m_uStepIndex, step);
    EXPECT_EQ(seen[step].m_uElapsedMs, 16u);
  }

  app_.m_bConfirmClose = 0;
  PostMessageA(window_, WM_CLOSE, 0, 0);
  EXPECT_EQ(app_.Run(), 0);
  EXPECT_TRUE(ended);  // the shutdown killed the process's tasks
  const std::u16string text = zorvtest::ReadUtf16File(folder_.Path() / "log" / "client_0.log");
  const size_t contextLine = text.find(u"GameContext Initialized.");
  const size_t taskSysLine = text.find(u"CNTaskSys Initialized.");
  ASSERT_NE(contextLine, std::u16string::npos);
  ASSERT_NE(taskSysLine, std::u16string::npos);
  EXPECT_LT(text.find(u"FileSystem Initialized."), contextLine);
  EXPECT_LT(contextLine, taskSysLine);
  EXPECT_LT(taskSysLine, text.find(u"Client Initialize Completed."));
}

// With one process a catch-up of five steps yields before step 2 only: 0 is
// the first, 4 the last, odd steps never; fewer than four steps never yield.
TEST_F(ZorvAppTest, ALongCatchUpYieldsAtTheEvenStepsInside) {
  const struct {
    uint32_t count;
    std::vector<uint32_t> yielding;
  } kFrames[] = {{5, {2}}, {6, {2, 4}}, {3, {}}, {4, {2}}};
  layer::UseTestClock(true);
  for (const auto& frame : kFrames) {
    SCOPED_TRACE(frame.count);
    std::vector<uint32_t> yielded;
    for (uint32_t step = 0; step < frame.count; ++step) {
      layer::TakeTestClockSleeps();
      g_pGameInterface->m_pBaseGame->FrameProcess(step, frame.count, 16);
      const std::vector<uint32_t> sleeps = layer::TakeTestClockSleeps();
      if (std::count(sleeps.begin(), sleeps.end(), 0u) != 0) yielded.push_back(step);
    }
    EXPECT_EQ(yielded, frame.yielding);
  }
  // A step that does not advance the clock never yields.
  g_pGameInterface->m_pBaseGame->FrameProcess(2, 5, 0);
  EXPECT_TRUE(layer::TakeTestClockSleeps().empty());
  layer::UseTestClock(false);
  app_.m_bConfirmClose = 0;
  PostMessageA(window_, WM_CLOSE, 0, 0);
  EXPECT_EQ(app_.Run(), 0);
}

// Over the client area the system cursor hides while the game runs, unless
// the option ShowSysCursor asks for it; outside, the engine decides.
TEST_F(ZorvAppTest, TheSystemCursorFollowsTheShowSysCursorOption) {
  for (const int option : {0, 1}) {
    SCOPED_TRACE(option);
    g_pGameInterface->m_pGameOption->SetInt(kOptShowSysCursor, option);
    SetCursor(nullptr);
    EXPECT_EQ(SendMessageA(window_, WM_SETCURSOR, reinterpret_cast<WPARAM>(window_),
                           MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              1);
    EXPECT_EQ(layer::headless::Cursor().systemId != 0, option == 1);
  }
  app_.m_bConfirmClose = 0;
  PostMessageA(window_, WM_CLOSE, 0, 0);
  EXPECT_EQ(app_.Run(), 0);
}

TEST_F(ZorvAppTest, MinimumTrackSizeIsTheAdjusted800x600) {
  MINMAXINFO info{};
  EXPECT_EQ(SendMessageA(window_, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info)), 0);
  EXPECT_EQ(info.ptMinTrackSize.x, 800);
  EXPECT_EQ(info.ptMinTrackSize.y, 600);
  app_.m_bConfirmClose = 0;
  PostMessageA(window_, WM_CLOSE, 0, 0);
  EXPECT_EQ(app_.Run(), 0);
  EXPECT_TRUE(layer::headless::MessageBoxes().empty());
}

// The application holds a 1 ms timer period for its run and draws while
// the graphics is not paused; the input method's composition window holds
// the graphics in dialog-box mode while it is shown, its other windows not.
TEST_F(ZorvAppTest, TheTimerPeriodRenderReadinessAndTheImesWindowCallback) {
  EXPECT_EQ(app_.m_TimerPeriod.GetPeriod(), 1u);
  qvk::CNDxGraphics* graphics = g_pGameInterface->m_pGraphics;
  ASSERT_NE(graphics, nullptr);
  EXPECT_EQ(app_.IsRenderReady(), graphics->GetPauseCount() == 0);
  graphics->SetPause(true);
  EXPECT_FALSE(app_.IsRenderReady());
  graphics->SetPause(false);
  EXPECT_EQ(app_.IsRenderReady(), graphics->GetPauseCount() == 0);

  qvk::CNWindowsIME* ime = g_pGameInterface->m_pWindowsIME;
  ASSERT_NE(ime->m_UI.m_pFunc, nullptr);
  const int32_t held = graphics->m_iSetDialogBoxMode;
  ime->m_UI.m_pFunc(qvk::CNWindowsIME::kUIComposition, true, ime->m_UI.m_User);
  EXPECT_EQ(graphics->m_iSetDialogBoxMode, held + 1);
  ime->m_UI.m_pFunc(qvk::CNWindowsIME::kUICandidate, true, ime->m_UI.m_User);
  EXPECT_EQ(graphics->m_iSetDialogBoxMode, held + 1);
  ime->m_UI.m_pFunc(qvk::CNWindowsIME::kUIComposition, false, ime->m_UI.m_User);
  EXPECT_EQ(graphics->m_iSetDialogBoxMode, held);
  app_.m_bConfirmClose = 0;
  PostMessageA(window_, WM_CLOSE, 0, 0);
  EXPECT_EQ(app_.Run(), 0);
}

TEST(ZorvAppStart, TheStartTickIsTheClockWhenTheObjectIsMade) {
  layer::UseTestClock(true);
  layer::SetTestClock(0x12345678);
  CZorvAppCl app;
  layer::AdvanceTestClock(40);
  EXPECT_EQ(app.m_dwStartTick, 0x12345678u);
  layer::UseTestClock(false);
}

}  // namespace
