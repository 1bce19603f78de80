// A click that gives a window of the SDL host the focus reaches it, as a
// click on an inactive window does on Windows: a dialog that gets the focus
// back when a box closes takes the user's next click at once.
#include "SmokeDesktop.h"

#include <layer/host.h>
#include <win32.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<HWND> g_pressed;

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN) g_pressed.push_back(window);
  return DefWindowProcA(window, message, wParam, lParam);
}

using smoketest::PumpMessages;
using smoketest::Xdotool;

TEST(SdlFocusClick, AClickArrivingWithTheFocusIsDelivered) {
  ASSERT_TRUE(layer::UseHost(layer::SdlHost()));
  WNDCLASSEXA info{};
  info.cbSize = sizeof(info);
  info.lpfnWndProc = Proc;
  info.lpszClassName = "SdlFocusClick";
  ASSERT_NE(RegisterClassExA(&info), 0);
  HWND first = CreateWindowExA(0, "SdlFocusClick", "ZorvFocusClickFirst", WS_POPUP | WS_VISIBLE, 0, 0, 200,
                               200, nullptr, nullptr, nullptr, nullptr);
  HWND second = CreateWindowExA(0, "SdlFocusClick", "ZorvFocusClickSecond", WS_POPUP | WS_VISIBLE, 300, 0, 200,
                                200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(first && second);
  PumpMessages(200);
  ASSERT_TRUE(Xdotool("search --sync --name ZorvFocusClickFirst windowfocus --sync"));
  PumpMessages(200);
  g_pressed.clear();

  // The focus change and the click wait in the queue together, so the window
  // reads them in the same instant.
  ASSERT_TRUE(Xdotool("search --sync --name ZorvFocusClickSecond windowfocus --sync mousemove --sync "
                      "--window %1 50 50 click 1"));
  const DWORD end = GetTickCount() + 5000;
  while (g_pressed.empty() && static_cast<int32_t>(end - GetTickCount()) > 0) PumpMessages(20);
  EXPECT_EQ(g_pressed, std::vector<HWND>{second});

  DestroyWindow(first);
  DestroyWindow(second);
  UnregisterClassA("SdlFocusClick", nullptr);
  EXPECT_TRUE(layer::UseHost(layer::HeadlessHost()));
}

}  // namespace
