// The browser window on a real display: after the client's start-up (which
// registers the ActiveX host), a local help page shows in the browser child
// window over the game's frame, and the X server holds its pixels. The
// screen is saved as build/<preset>/artifacts/browser-page.bmp.
#include "CGameInterfaceCl.h"
#include "CZorvAppCl.h"
#include "GameDataFiles.h"
#include "ScratchFolder.h"

#include <DX9_CNDxGraphics.h>
#include <Gam_CNBaseGame.h>
#include <Win_CNBrowserWindow.h>
#include <layer/host.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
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

// The build tree this program belongs to: the folder above it that holds CMakeCache.txt.
std::filesystem::path BuildTree() {
  std::filesystem::path at = std::filesystem::canonical("/proc/self/exe").parent_path();
  while (at.has_parent_path() && at != at.parent_path() && !std::filesystem::exists(at / "CMakeCache.txt"))
    at = at.parent_path();
  return at;
}

// 24-bit rows, bottom-up and padded to 4 bytes.
void SaveBitmap(const std::filesystem::path& path, const std::vector<uint32_t>& pixels) {
  const uint32_t rowBytes = (kWidth * 3 + 3) & ~3u, dataBytes = rowBytes * kHeight;
  std::vector<unsigned char> file;
  const auto put = [&file](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) file.push_back(static_cast<unsigned char>(value >> (8 * i)));
  };
  file.push_back('B');
  file.push_back('M');
  put(54 + dataBytes, 4);
  put(0, 4);
  put(54, 4);
  put(40, 4);
  put(kWidth, 4);
  put(kHeight, 4);
  put(1, 2);
  put(24, 2);
  put(0, 4);
  put(dataBytes, 4);
  for (int i = 0; i < 4; ++i) put(0, 4);  // resolution and palette: none
  for (int y = kHeight - 1; y >= 0; --y) {
    for (int x = 0; x < kWidth; ++x) put(pixels[y * kWidth + x], 3);
    for (uint32_t pad = kWidth * 3; pad < rowBytes; ++pad) file.push_back(0);
  }
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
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
  SaveBitmap(BuildTree() / "artifacts" / "browser-page.bmp", screen);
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
