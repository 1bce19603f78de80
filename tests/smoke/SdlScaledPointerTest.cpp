// A window whose surface was made larger than the frames presented in it (a
// window manager's resize): the frame is scaled to the surface, and the
// pointer reaches the program in the frame's pixels, in its mouse messages
// and in the cursor position alike.
#include "SmokeDesktop.h"

#include <d3d9.h>
#include <layer/host.h>
#include <win32.h>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kTitle = "ZorvScaledPointer";
// Client point of the latest WM_MOUSEMOVE. It starts outside the client area, so the wait below
// cannot end before a message has come.
POINT g_move{-1, -1};

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEMOVE) g_move = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  return DefWindowProcA(window, message, wParam, lParam);
}

using smoketest::PumpMessages;
using smoketest::Xdotool;

TEST(SdlScaledPointer, PointsOfAResizedWindowArriveInTheFramesPixels) {
  ASSERT_TRUE(layer::UseHost(layer::SdlHost()));
  WNDCLASSEXA info{};
  info.cbSize = sizeof(info);
  info.lpfnWndProc = Proc;
  info.lpszClassName = "SdlScaledPointer";
  ASSERT_NE(RegisterClassExA(&info), 0);
  HWND window = CreateWindowExA(0, "SdlScaledPointer", kTitle, WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, nullptr,
                                nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
  D3DPRESENT_PARAMETERS p{};
  // The back buffer keeps this size when the window grows, as the device is never reset.
  p.BackBufferWidth = 320;
  p.BackBufferHeight = 240;
  p.BackBufferFormat = D3DFMT_X8R8G8B8;
  p.BackBufferCount = 1;
  p.SwapEffect = D3DSWAPEFFECT_DISCARD;
  p.hDeviceWindow = window;
  p.Windowed = TRUE;
  IDirect3DDevice9* device = nullptr;
  ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device), D3D_OK);
  PumpMessages(200);
  const std::string search = std::string("search --sync --name ") + kTitle + " ";
  // xdotool puts the window found by the search in %1. The surface is now twice the frame on both
  // axes.
  ASSERT_TRUE(Xdotool(search + "windowsize --sync %1 640 480"));
  PumpMessages(200);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF204060, 1, 0);
  ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

  // Given in surface pixels: 400 * 320 / 640 = 200 and 300 * 240 / 480 = 150 in the frame.
  ASSERT_TRUE(Xdotool(search + "mousemove --sync --window %1 400 300"));
  // The signed difference stays right when the tick count wraps past zero.
  const DWORD end = GetTickCount() + 5000;
  while ((g_move.x != 200 || g_move.y != 150) && static_cast<int32_t>(end - GetTickCount()) > 0) PumpMessages(20);
  EXPECT_EQ(g_move.x, 200);
  EXPECT_EQ(g_move.y, 150);
  // The cursor position is asked for apart from the messages, so it needs the same scaling to
  // agree with them.
  POINT cursor{};
  GetCursorPos(&cursor);
  ScreenToClient(window, &cursor);
  EXPECT_EQ(cursor.x, 200);
  EXPECT_EQ(cursor.y, 150);

  // Release returns the references left. The device goes first, as it holds one on the d3d object.
  EXPECT_EQ(device->Release(), 0u);
  EXPECT_EQ(d3d->Release(), 0u);
  // A class cannot be unregistered while a window of it exists.
  DestroyWindow(window);
  UnregisterClassA("SdlScaledPointer", nullptr);
  EXPECT_TRUE(layer::UseHost(layer::HeadlessHost()));
}

}  // namespace
