// The client started in this process on the SDL host, driven frame by frame
// from its title screens with the real mouse (xdotool): what the tests of the
// title and login screens share. The test writes its data below m_folder
// (WriteTitleData and its own files), then starts the client; the fixture
// closes it.
#pragma once

#include "CGWTitleAllFrame.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CTtlState.h"
#include "CZorvAppCl.h"
#include "GameDataFiles.h"
#include "MediaWriter.h"
#include "ScratchFolder.h"
#include "SmokeDesktop.h"
#include "TitleDataFiles.h"

#include <Gam_CNBaseGame.h>
#include <Gam_CNTaskCtrl.h>
#include <Gam_CNTaskSys.h>
#include <layer/host.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class SdlTitleClient : public ::testing::Test {
 protected:
  void TearDown() override {
    if (m_window == nullptr) return;
    m_app.m_bConfirmClose = 0;
    PostMessageA(m_window, WM_CLOSE, 0, 0);
    EXPECT_EQ(m_app.Run(), 0);
    EXPECT_TRUE(layer::UseHost(layer::HeadlessHost()));
  }
  // The static data with the title's messages and the extra ones, and a title music.
  void WriteTitleData(const std::vector<zorvtest::Sms2Message>& extra) {
    std::vector<zorvtest::Sms2Message> messages = zorvtest::DefaultMessages();
    for (const auto& list : {zorvtest::TitleMessages(), extra}) messages.insert(messages.end(), list.begin(), list.end());
    zorvtest::WriteStaticDataFiles(m_folder, "data", messages);
    ASSERT_TRUE(zorvtest::WriteTone((m_folder.Path() / "data/resource/MSC_MAIN_TITLE.dat").string(),
                                    zorvtest::Tone{1.0, 330.0, 0.2}));
  }
  // The client on the SDL host with the data of m_folder, its window found and focused.
  void StartClient() {
    ASSERT_TRUE(layer::UseHost(layer::SdlHost()));
    ASSERT_TRUE(m_app.InitInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL, nullptr));
    ASSERT_NO_FATAL_FAILURE(Attach(m_app.m_pMainWnd->m_hWnd));
  }
  // The title mode through its logos; Return ends the camera's rise to the menu.
  void ReachTitleMenu() {
    ASSERT_TRUE(Until([&] { return Mode() == 2; }, 600));
    const CTtlState& state = *m_context->m_pTtlState;
    ASSERT_TRUE(Until([&] { return state.GetState() == CTtlState::kAttractPan; }, 3000));
    ASSERT_TRUE(smoketest::Xdotool("key Return"));
    ASSERT_TRUE(Until([&] { return IsShown(CGWndTtlTitleStartFrame::kCtrlId); }, 600));
  }
  // The main window found on the display and focused; the game context.
  void Attach(HWND window) {
    m_window = window;
    char title[256] = {};
    GetWindowTextA(m_window, title, sizeof title);
    ASSERT_TRUE(smoketest::Xdotool(std::string("search --sync --name '") + title + "' windowfocus --sync"));
    m_context = GetGameContext();
    ASSERT_NE(m_context, nullptr);
  }
  // What else runs beside the client each frame (servers).
  virtual void PumpPeers() {}
  // One frame of the game: the peers, the window's messages, then the frame's steps.
  void Frame() {
    PumpPeers();
    smoketest::PumpMessages(5);
    g_pGameInterface->m_pBaseGame->ExecFrame();
  }
  bool Until(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames && !done(); ++i) Frame();
    return done();
  }
  uint32_t Mode() const { return m_context->m_pTaskSys->GetTaskCtrl()->GetMode(); }
  CGWBase* TopFrame(uint32_t frameId) const { return m_context->m_pUISystem->FindTopLevelByCtrlID(frameId); }
  bool IsShown(uint32_t frameId) const {
    const CGWBase* frame = TopFrame(frameId);
    return frame != nullptr && (frame->GetStyle() & GWS_VISIBLE) != 0;
  }
  static CGWBase* FindDeep(CGWBase* window, uint32_t ctrlId) {
    if (CGWBase* found = window->FindChildByCtrlID(ctrlId)) return found;
    for (CGWBase* child : window->GetChildren())
      if (CGWBase* found = FindDeep(child, ctrlId)) return found;
    return nullptr;
  }
  // The left button pressed and released over a point of the client area.
  void ClickAt(POINT pt) {
    ClientToScreen(m_window, &pt);
    ASSERT_TRUE(smoketest::Xdotool("mousemove --sync " + std::to_string(pt.x) + " " + std::to_string(pt.y)));
    for (const char* action : {"mousedown 1", "mouseup 1"}) {
      for (int i = 0; i < 3; ++i) Frame();
      ASSERT_TRUE(smoketest::Xdotool(action));
    }
    for (int i = 0; i < 3; ++i) Frame();
  }
  // A click in the middle of the window.
  void ClickWindow(CGWBase* window) {
    ASSERT_NE(window, nullptr);
    RECT rc{};
    window->GetWindowRect(&rc);
    ClickAt({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
  }
  void ClickControl(uint32_t frameId, uint32_t ctrlId) {
    CGWBase* control = TopFrame(frameId) != nullptr ? FindDeep(TopFrame(frameId), ctrlId) : nullptr;
    ASSERT_NE(control, nullptr) << ctrlId;
    ClickWindow(control);
  }

  ScratchFolder m_folder;
  CZorvAppCl m_app;
  HWND m_window = nullptr;
  CGameContextCl* m_context = nullptr;
};
