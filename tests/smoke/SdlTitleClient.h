// The client started in this process on the SDL host, driven frame by frame
// from its title screens with the real mouse (xdotool): what the tests of the
// title and login screens share. The test owns the client and its data; it
// calls Attach once the client runs.
#pragma once

#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CTtlState.h"
#include "SmokeDesktop.h"

#include <Gam_CNBaseGame.h>
#include <Gam_CNTaskCtrl.h>
#include <Gam_CNTaskSys.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

class SdlTitleClient : public ::testing::Test {
 protected:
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

  HWND m_window = nullptr;
  CGameContextCl* m_context = nullptr;
};
