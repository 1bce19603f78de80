// The UI system's screen-size check, hot keys, cursor shapes and message pump.
#include "GraphicsFixture.h"
#include "InputWindow.h"
#include "UiInputFixture.h"

#include <ZivA_CNGameInterfaceX.h>

#include <dinput.h>

#include <iterator>

#include <gtest/gtest.h>

namespace {

constexpr BYTE kF2 = 0x3C;  // the F2 key's code

// Writes the screen messages and hot keys it gets as text.
class ScreenWindow : public CGWBase {
 public:
  explicit ScreenWindow(std::vector<std::string>* log) : m_log(log) {}
  int WindowProc(CGWBase* sender, uint32_t msg, uintptr_t a, uintptr_t b, uintptr_t c) override {
    if (msg == 76 || msg == 58) {
      RECT desktop;
      GetUISystem()->GetDesktop()->GetWindowRect(&desktop);
      m_log->push_back(std::to_string(msg) + " " + std::to_string(a) + " " + std::to_string(b) + " " +
                       std::to_string(c) + " desktop " + std::to_string(desktop.right));
    }
    return CGWBase::WindowProc(sender, msg, a, b, c);
  }
  int OnHotKey(uint32_t key, uint32_t modifiers, uint32_t param) override {
    m_log->push_back("hot " + std::to_string(key) + " " + std::to_string(modifiers) + " " +
                     std::to_string(param));
    return 1;
  }
  std::vector<std::string>* m_log;
};

class ScreenSize : public GraphicsFixture, public uitest::UiFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    m_Interface.m_pGraphics = &graphics_;
  }
  void TearDown() override {
    Ui().Term();
    graphics_.m_d3dpp.BackBufferWidth = 800;
    graphics_.m_d3dpp.BackBufferHeight = 600;
    m_Interface.m_pGraphics = nullptr;
    GraphicsFixture::TearDown();
  }
  struct Services : qvk::CNGameInterfaceX {
    Services() { qvk::g_pNGameInterface = this; }
    ~Services() override { qvk::g_pNGameInterface = nullptr; }
    bool Create(qvk::CNBaseAppWnd*) override { return true; }
    void Release() override {}
  } m_Interface;
};

TEST_F(ScreenSize, ANewBackBufferSizeReachesEveryWindowThenTheDesktopAndKeepsWindowsInside) {
  ScreenWindow top(&m_log), child(&m_log);
  ASSERT_TRUE(top.Create(&Ui(), nullptr, 600, 400, 150, 100, GWS_VISIBLE, 0, nullptr, nullptr, 0, 0, 0));
  ASSERT_TRUE(child.Create(&Ui(), nullptr, 10, 10, 20, 20, GWS_VISIBLE, 0, &top, nullptr, 0, 0, 0));
  EXPECT_FALSE(Ui().CheckScreenSize());  // the device's 800 x 600 is the size the UI has
  m_log.clear();
  graphics_.m_d3dpp.BackBufferWidth = 640;
  graphics_.m_d3dpp.BackBufferHeight = 480;
  EXPECT_TRUE(Ui().CheckScreenSize());
  EXPECT_EQ(Ui().GetMetric(GWM_SCREEN_W), 640);
  EXPECT_EQ(Ui().GetMetric(GWM_SCREEN_H), 480);
  // Message 76 to every window, width then height, while the desktop is still 800 wide; then 58 to the
  // desktop's children alone.
  EXPECT_EQ(m_log, (std::vector<std::string>{"76 3 640 0 desktop 800", "76 3 640 0 desktop 800",
                                             "76 4 480 0 desktop 800", "76 4 480 0 desktop 800",
                                             "58 640 480 2 desktop 640"}));
  RECT rc;
  Ui().GetDesktop()->GetWindowRect(&rc);
  EXPECT_EQ(rc.right, 640);
  EXPECT_EQ(rc.bottom, 480);
  top.GetWindowRect(&rc);
  EXPECT_EQ(rc.left, 640 - 150);
  EXPECT_EQ(rc.top, 480 - 100);
  // Once taken, the size is no change; the per-frame input checks it first.
  EXPECT_FALSE(Ui().CheckScreenSize());
  graphics_.m_d3dpp.BackBufferWidth = 1024;
  UiInput input;
  Ui().ProcessInput(input.Mapper(), false, 0);
  EXPECT_EQ(Ui().GetMetric(GWM_SCREEN_W), 1024);
  Ui().Term();
}

class UISystemServices : public uitest::UiInputFixture {
 protected:
  // One frame with the keys held, the last of them going down in it, the mouse at pt.
  void Chord(std::initializer_list<BYTE> keys, POINT pt) {
    m_input.MoveTo(pt.x, pt.y);
    for (BYTE k : keys) {
      if (k != *std::prev(keys.end())) m_input.Key(k, true);
    }
    Frame();
    m_input.Key(*std::prev(keys.end()), true);
    Frame();
    for (BYTE k : keys) m_input.Key(k, false);
    Frame();
  }
};

TEST_F(UISystemServices, HotKeysFireOverNoWindowFirstEntryOnlyAndGoWithTheirWindow) {
  ScreenWindow a(&m_log), b(&m_log);
  ASSERT_TRUE(a.Create(&Ui(), nullptr, 100, 100, 100, 100, GWS_VISIBLE, 0, nullptr, nullptr, 0, 0, 0));
  ASSERT_TRUE(b.Create(&Ui(), nullptr, 300, 100, 100, 100, GWS_VISIBLE, 0, nullptr, nullptr, 0, 0, 0));
  ASSERT_TRUE(Ui().AddHotKey(&a, DIK_LCONTROL, DIK_F1, 7));
  ASSERT_TRUE(Ui().AddHotKey(&b, DIK_LCONTROL, DIK_F1, 8));  // the same keys: a's entry comes first
  ASSERT_TRUE(Ui().AddHotKey(&b, DIK_LSHIFT, kF2, 9));
  EXPECT_FALSE(Ui().AddHotKey(&b, DIK_LSHIFT, 293, 9));  // past the engine's key codes
  EXPECT_FALSE(Ui().AddHotKey(nullptr, DIK_LSHIFT, kF2, 9));
  const POINT nowhere{600, 500}, overA{150, 150};
  Chord({DIK_LCONTROL, DIK_F1}, nowhere);
  EXPECT_EQ(m_log, (std::vector<std::string>{"hot 29 59 7"}));
  m_log.clear();
  Chord({DIK_LCONTROL, DIK_F1}, overA);  // over a window: no hot keys
  Chord({DIK_F1}, nowhere);              // the held key is not held
  EXPECT_TRUE(m_log.empty());
  Ui().RemoveHotKey(&a, DIK_LCONTROL, DIK_F1, 6);  // not a match: stays
  Chord({DIK_LCONTROL, DIK_F1}, nowhere);
  EXPECT_EQ(m_log, (std::vector<std::string>{"hot 29 59 7"}));
  m_log.clear();
  Ui().RemoveHotKey(&a, DIK_LCONTROL, DIK_F1, 7);
  Chord({DIK_LCONTROL, DIK_F1}, nowhere);
  EXPECT_EQ(m_log, (std::vector<std::string>{"hot 29 59 8"}));
  m_log.clear();
  b.DestroyWindow();  // its entries go with it
  Chord({DIK_LCONTROL, DIK_F1}, nowhere);
  Chord({DIK_LSHIFT, kF2}, nowhere);
  EXPECT_TRUE(m_log.empty());
  Ui().Term();
}

TEST_F(UISystemServices, RemovingWithoutKeysTakesEveryEntryOfTheWindow) {
  ScreenWindow a(&m_log);
  ASSERT_TRUE(a.Create(&Ui(), nullptr, 100, 100, 100, 100, GWS_VISIBLE, 0, nullptr, nullptr, 0, 0, 0));
  ASSERT_TRUE(Ui().AddHotKey(&a, DIK_LCONTROL, DIK_F1, 1));
  ASSERT_TRUE(Ui().AddHotKey(&a, DIK_LSHIFT, kF2, 2));
  Ui().RemoveHotKey(&a, 0, 0, 0);
  Chord({DIK_LCONTROL, DIK_F1}, {600, 500});
  Chord({DIK_LSHIFT, kF2}, {600, 500});
  EXPECT_TRUE(m_log.empty());
  Ui().Term();
}

TEST_F(UISystemServices, CursorShapesOfUiCursorIdsAndOfHitCodes) {
  const std::pair<int, uint32_t> shapes[] = {{0, 1}, {1, 1},  {2, 10}, {3, 10}, {4, 11}, {5, 1},   {7, 2},
                                             {9, 6}, {10, 7}, {11, 5}, {12, 4}, {14, 3}, {15, 10}, {16, 10}};
  for (const auto& [ui, cursor] : shapes) {
    SCOPED_TRACE(ui);
    Ui().SetCursorShape(ui);
    EXPECT_EQ(m_cursors.GetCursor(), cursor);
  }
  CGWBase* frame =
      Make("frame", nullptr, {100, 100, 400, 300},
           GWS_VISIBLE | GWS_OVERLAPPED | GWS_BORDER | GWS_CAPTION | GWS_CLOSEBOX | GWS_SIZEEDGE);
  const std::pair<int, uint32_t> hits[] = {
      {GW_HT_CLIENT, 1},         {GW_HT_CAPTION, 10},
      {GW_HT_CLOSE, 1},          {GW_HT_MINIMIZE, 1},  // no minimise box: cursor 0
      {GW_HT_RESIZE_TOP, 5},     {GW_HT_RESIZE_LEFT, 4},
      {GW_HT_RESIZE_TOPLEFT, 6}, {GW_HT_RESIZE_TOPRIGHT, 7}};
  for (const auto& [hit, cursor] : hits) {
    SCOPED_TRACE(hit);
    Ui().SetCursorShape(14);  // something else first
    EXPECT_EQ(frame->OnSetCursor(hit), GW_RESULT_HANDLED);
    EXPECT_EQ(m_cursors.GetCursor(), cursor);
  }
  Ui().SetCursorShape(14);
  EXPECT_EQ(frame->OnSetCursor(GW_HT_STATUSBAR), 0);  // sets nothing
  EXPECT_EQ(m_cursors.GetCursor(), 3u);
  // Through the input: the caption shows the open hand, moving it the grabbing one, the end the arrow.
  RECT rc;
  frame->GetWindowRect(&rc);
  const POINT caption{rc.left + 40, rc.top + 12};
  FrameAt(caption);
  EXPECT_EQ(m_cursors.GetCursor(), 10u);
  Press(caption);
  EXPECT_EQ(m_cursors.GetCursor(), 11u);
  FrameAt({caption.x + 5, caption.y});
  Release({caption.x + 5, caption.y});
  EXPECT_EQ(m_cursors.GetCursor(), 1u);
  // The desktop shows the arrow.
  FrameAt({700, 550});
  EXPECT_EQ(m_cursors.GetCursor(), 1u);
}

TEST_F(UISystemServices, PumpMessagesDispatchesWaitingMessagesAndStopsAtTheQuitMessage) {
  std::vector<UINT> seen;
  InputWindow::CurrentHook() = [&](HWND, UINT msg, WPARAM, LPARAM) {
    if (msg >= WM_USER) seen.push_back(msg);
    return msg >= WM_USER;
  };
  PostMessageA(m_input.Window(), WM_USER + 1, 0, 0);
  PostMessageA(m_input.Window(), WM_USER + 2, 0, 0);
  EXPECT_TRUE(Ui().PumpMessages());
  EXPECT_EQ(seen, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
  PostQuitMessage(5);
  PostMessageA(m_input.Window(), WM_USER + 3, 0, 0);
  EXPECT_FALSE(Ui().PumpMessages());
  // The quit message waits again for the loop that owns it.
  MSG msg;
  bool quit = false;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) quit |= msg.message == WM_QUIT && msg.wParam == 5;
  EXPECT_TRUE(quit);
  InputWindow::CurrentHook() = nullptr;
}

}  // namespace
