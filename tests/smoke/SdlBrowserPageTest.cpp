// The browser window on a real display: after the client's start-up (which
// registers the ActiveX host), a local help page shows in the browser child
// window over the game's frame, and the X server holds its pixels. The
// screen is kept as artifacts/browser-page.png in the build folder.
#include "CGameInterfaceCl.h"
#include "CZorvAppCl.h"
#include "GameDataFiles.h"
#include "ScratchFolder.h"

#include <DX9_CNDxGraphics.h>
#include <Gam_CNBaseGame.h>
#include <Win_CNBrowserWindow.h>
#include <d3dx9image.h>
#include <layer/host.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
// After gtest: Xlib's macros (None, Bool) clash with gtest's names.
#include "SdlDisplay.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr RECT kArea{100, 80, 500, 380};  // the browser window in the client area

// The client area's pixels as the X server shows them (RGB), or empty.
std::vector<uint32_t> ScreenPixels(HWND window) {
  Display* display = SdlDisplay();
  if (display == nullptr) return {};
  XSync(display, False);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  XImage* image =
      XGetImage(display, DefaultRootWindow(display), origin.x, origin.y, kWidth, kHeight, AllPlanes, ZPixmap);
  std::vector<uint32_t> pixels;
  if (image != nullptr) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
    XDestroyImage(image);
  }
  return pixels;
}

int Count(const std::vector<uint32_t>& pixels, RECT region, uint32_t colour) {
  int count = 0;
  for (int y = region.top; y < region.bottom; ++y)
    for (int x = region.left; x < region.right; ++x) count += pixels[y * kWidth + x] == colour ? 1 : 0;
  return count;
}

// Keeps the pixels as a PNG file, through a surface of the device.
bool SavePng(IDirect3DDevice9* device, const std::vector<uint32_t>& pixels, const std::filesystem::path& path) {
  IDirect3DSurface9* surface = nullptr;
  if (FAILED(device->CreateOffscreenPlainSurface(kWidth, kHeight, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &surface,
                                                 nullptr)))
    return false;
  D3DLOCKED_RECT locked{};
  bool saved = SUCCEEDED(surface->LockRect(&locked, nullptr, 0));
  if (saved) {
    for (int y = 0; y < kHeight; ++y)
      std::copy_n(&pixels[static_cast<size_t>(y) * kWidth], kWidth,
                  reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch));
    surface->UnlockRect();
    std::filesystem::create_directories(path.parent_path());
    saved = SUCCEEDED(D3DXSaveSurfaceToFileA(path.string().c_str(), D3DXIFF_PNG, surface, nullptr, nullptr));
  }
  surface->Release();
  return saved;
}

void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

TEST(SdlBrowserPage, AHelpPageShowsOverTheGamesFrame) {
  ScratchFolder folder;
  zorvtest::WriteStaticDataFiles(folder, "data");
  std::filesystem::create_directories("help");
  // a green page with a Japanese heading (UTF-8) and a form field
  std::ofstream("help/index.htm") << "<html><body style=\"background:#00a000;color:#ffffff\">"
                                     "<h1>\xe3\x83\x98\xe3\x83\xab\xe3\x83\x97</h1>"
                                     "<input name=\"q\" value=\"help\"></body></html>";
  ASSERT_TRUE(layer::UseHost(layer::SdlHost()));
  CZorvAppCl app;
  ASSERT_TRUE(app.InitInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL, nullptr));
  HWND window = app.m_pMainWnd->m_hWnd;
  qvk::CNBrowserWindow browser;
  RECT area = kArea;
  ASSERT_EQ(browser.Create(window, &area), 1);  // the start-up registered the host's window class
  browser.Navigate("help\\index.htm", nullptr);
  for (int i = 0; i < 100 && browser.IsDocumentComplete() == 0; ++i) PumpMessages();
  ASSERT_EQ(browser.IsDocumentComplete(), 1);
  for (int i = 0; i < 3; ++i) g_pGameInterface->m_pBaseGame->ExecFrame();
  const std::vector<uint32_t> screen = ScreenPixels(window);
  ASSERT_EQ(screen.size(), static_cast<size_t>(kWidth * kHeight));
  EXPECT_TRUE(SavePng(g_pGameInterface->m_pGraphics->m_pd3dDevice, screen,
                      std::filesystem::path(ZORV_ARTIFACTS_DIR) / "browser-page.png"));
  // the page's green fills most of the browser window; the game's black frame stays around it
  const int area400x300 = 400 * 300;
  EXPECT_GT(Count(screen, kArea, 0x00A000), area400x300 * 3 / 4);
  EXPECT_GT(Count(screen, kArea, 0xFFFFFF), 100);  // the heading and the field
  EXPECT_EQ(Count(screen, {0, 0, kWidth, kArea.top}, 0x000000), kWidth * kArea.top);
  EXPECT_EQ(Count(screen, {kArea.right, 0, kWidth, kHeight}, 0x000000), (kWidth - kArea.right) * kHeight);
  browser.Destroy();
  app.m_bConfirmClose = 0;
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(app.Run(), 0);
  EXPECT_TRUE(layer::UseHost(layer::HeadlessHost()));
}

}  // namespace
