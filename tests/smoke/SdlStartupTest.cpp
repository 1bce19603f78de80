// The client as a user starts it, on a real display with the sample data:
// its first frames fade to black and the title fades in from black, the
// close command asks in a real Yes/No box kept above the game's window
// (answered here with the Return key, as a user would), and with Windowed=0 the window covers the screen.
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CZorvAppCl.h"
#include "SampleData.h"
#include "ScratchFolder.h"

#include <DX9_CNDxGraphics.h>
#include <Gam_CNBaseGame.h>
#include <Gam_CNTaskCtrl.h>
#include <Gam_CNTaskSys.h>
#include <layer/host.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>
// After gtest: Xlib's macros (None, Bool) clash with gtest's names.
#include "SdlDisplay.h"

namespace {

using Clock = std::chrono::steady_clock;

// The green channel of the screen pixel at the window's client point.
int ScreenGreen(HWND window, int x, int y) {
  Display* display = SdlDisplay();
  if (display == nullptr) return -1;
  XSync(display, False);
  POINT at{x, y};
  ClientToScreen(window, &at);
  XImage* image = XGetImage(display, DefaultRootWindow(display), at.x, at.y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return -1;
  const int green = static_cast<int>((XGetPixel(image, 0, 0) >> 8) & 0xFF);
  XDestroyImage(image);
  return green;
}

// The window's UTF-8 name, as the box stores it.
std::string NetName(Display* display, Window window) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::string name;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 256, False,
                         XInternAtom(display, "UTF8_STRING", False), &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr) {
    name.assign(reinterpret_cast<const char*>(data), count);
    XFree(data);
  }
  return name;
}

// A window on the display whose name is `title`, searched depth first.
Window FindNamed(Display* display, Window root, const std::string& title) {
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(display, root, &root, &parent, &children, &count) == 0) return 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    if (NetName(display, children[i]) == title) found = children[i];
    if (found == 0) found = FindNamed(display, children[i], title);
  }
  if (children != nullptr) XFree(children);
  return found;
}

// The box may close between being found and being sent a key: on the
// user's own connection such errors are expected. Any other error goes to
// the handler that was there before (Xlib's default ends the process).
Display* g_pUserDisplay = nullptr;
XErrorHandler g_pfnFormerHandler = nullptr;

int UserErrors(Display* display, XErrorEvent* error) {
  if (display == g_pUserDisplay && (error->error_code == BadWindow || error->error_code == BadMatch)) return 0;
  return g_pfnFormerHandler != nullptr ? g_pfnFormerHandler(display, error) : 0;
}

// A user who answers the box titled `title` with Return once it shows, as
// long as it stays (a busy machine may draw it late); the key goes to the
// box's window after it was given the focus. False when no box showed in
// 60 s. `owner` gets the name of the window the box is kept above (its
// transient-for), empty when none.
bool PressReturnInBox(Display* display, const std::string& title, std::string* owner) {
  const Clock::time_point limit = Clock::now() + std::chrono::seconds(60);
  bool pressed = false;
  while (Clock::now() < limit) {
    const Window box = FindNamed(display, DefaultRootWindow(display), title);
    if (box == 0 && pressed) break;
    if (box != 0) {
      Window above = 0;
      if (owner->empty() && XGetTransientForHint(display, box, &above) != 0) *owner = NetName(display, above);
      XSetInputFocus(display, box, RevertToParent, CurrentTime);
      XSync(display, False);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      XKeyEvent key{};
      key.display = display;
      key.window = box;
      key.root = DefaultRootWindow(display);
      key.keycode = XKeysymToKeycode(display, XK_Return);
      key.same_screen = True;
      for (const int type : {KeyPress, KeyRelease}) {
        key.type = type;
        XSendEvent(display, box, True, type == KeyPress ? KeyPressMask : KeyReleaseMask,
                   reinterpret_cast<XEvent*>(&key));
      }
      XFlush(display);
      pressed = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  return pressed;
}

class SdlStartup : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(WriteSampleData(folder_.Path(), error)) << error;
    ASSERT_TRUE(layer::UseHost(layer::SdlHost()));
  }
  void TearDown() override { EXPECT_TRUE(layer::UseHost(layer::HeadlessHost())); }
  qvk::CNTaskCtrl* Ctrl() const { return GetGameContext()->m_pTaskSys->GetTaskCtrl(); }

  ScratchFolder folder_;
};

// Frames come as the clock allows, several steps to a frame on a busy
// machine, so the display shows some of the fade's steps, not each one.
TEST_F(SdlStartup, TheFirstFramesFadeAndTheCloseBoxAsks) {
  CZorvAppCl app;
  ASSERT_TRUE(app.InitInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL, nullptr));
  HWND window = app.m_pMainWnd->m_hWnd;
  // A white screen under the fade, so that the fade shows on the display.
  GetGameContext()->m_dwClearColor = 0xFFFFFFFF;
  std::vector<int> greens;
  const Clock::time_point limit = Clock::now() + std::chrono::seconds(60);
  int framesInTitle = 0;
  // At least 90 frames of the title, and on until the fade-in has ended: on
  // a loaded machine the steps lag behind the frames.
  while (Clock::now() < limit && (framesInTitle < 90 || greens.back() != 255)) {
    g_pGameInterface->m_pBaseGame->ExecFrame();
    greens.push_back(ScreenGreen(window, 400, 300));
    if (Ctrl()->GetMode() == 2) ++framesInTitle;
  }

  // The close command asks; Return takes the default answer, Yes.
  Display* userDisplay = XOpenDisplay(nullptr);
  ASSERT_NE(userDisplay, nullptr);
  g_pUserDisplay = userDisplay;
  g_pfnFormerHandler = XSetErrorHandler(UserErrors);
  std::atomic<bool> answered{false};
  std::string owner;
  std::thread user([&] { answered = PressReturnInBox(userDisplay, "『ゾルヴィア』終了確認", &owner); });
  char title[256] = {};
  GetWindowTextA(window, title, sizeof title);
  char16_t wide[256] = {};
  MultiByteToWideChar(932, 0, title, -1, wide, 256);
  char utf8[512] = {};
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8, sizeof utf8, nullptr, nullptr);
  PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(app.Run(), 0);
  user.join();
  XSetErrorHandler(g_pfnFormerHandler);
  XCloseDisplay(userDisplay);
  g_pUserDisplay = nullptr;
  EXPECT_TRUE(answered);
  EXPECT_EQ(owner, std::string(utf8)) << "the box is kept above the game's window";
  EXPECT_EQ(app.m_bClosing, 1);
  EXPECT_FALSE(IsWindow(window));

  EXPECT_GE(framesInTitle, 90);
  // White, darker and darker to (nearly) black, then lighter back to white.
  auto at = std::find(greens.begin(), greens.end(), 255);
  ASSERT_NE(at, greens.end());
  at = std::find_if(at, greens.end(), [](int g) { return g > 0 && g < 255; });
  ASSERT_NE(at, greens.end()) << "no step of the fade-out was shown";
  const auto darkest = std::min_element(at, greens.end());
  EXPECT_LE(*darkest, 32) << "the fade-out stopped short of black";
  at = std::find_if(darkest, greens.end(), [&](int g) { return g > *darkest && g < 255; });
  ASSERT_NE(at, greens.end()) << "no step of the fade-in was shown";
  EXPECT_EQ(greens.back(), 255);
}

TEST_F(SdlStartup, WindowedZeroFillsTheScreen) {
  folder_.Write("userdata/gameoption.ini", "[GameProperty]\r\nWindowed=0\r\n");
  CZorvAppCl app;
  ASSERT_TRUE(app.InitInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL, nullptr));
  HWND window = app.m_pMainWnd->m_hWnd;
  GetGameContext()->m_dwClearColor = 0xFFFFFFFF;
  const Clock::time_point limit = Clock::now() + std::chrono::seconds(60);
  int framesInTitle = 0;
  while (Clock::now() < limit && framesInTitle < 60) {
    g_pGameInterface->m_pBaseGame->ExecFrame();
    // Without the title's picture (its logos) the frame is the clear colour.
    if (Ctrl()->GetMode() == 2 && framesInTitle++ == 0) GetGameContext()->m_pTaskSys->KillTaskID(30, 0);
  }
  // Checked with the client still running, asserted after it closed: a
  // client left open would wait in a box of its own.
  const bool bWindowed = g_pGameInterface->m_pGraphics->m_bWindowed;
  Display* display = SdlDisplay();
  const int screenW = display != nullptr ? DisplayWidth(display, DefaultScreen(display)) : -1;
  const int screenH = display != nullptr ? DisplayHeight(display, DefaultScreen(display)) : -1;
  SIZE shown{};
  const bool bShown = layer::CurrentHost().SurfaceSize(window, &shown);
  // The 800x600 frame is shown scaled over the whole screen: its corners too.
  std::vector<int> greens;
  for (const POINT& at : {POINT{1, 1}, POINT{screenW - 2, screenH - 2}, POINT{screenW / 2, screenH / 2}})
    greens.push_back(ScreenGreen(window, at.x, at.y));
  app.m_bConfirmClose = 0;
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(app.Run(), 0);

  EXPECT_EQ(framesInTitle, 60);
  EXPECT_FALSE(bWindowed);
  ASSERT_NE(display, nullptr);
  EXPECT_TRUE(bShown);
  EXPECT_EQ(shown.cx, screenW);
  EXPECT_EQ(shown.cy, screenH);
  EXPECT_EQ(greens, std::vector<int>(3, 255));
}

}  // namespace
