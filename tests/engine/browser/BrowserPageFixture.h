// The engine's browser window on the layer's real control in a test
// window, showing pages written to a scratch folder.
#pragma once

#include "InputWindow.h"
#include "ScratchFolder.h"

#include <Win_CNBrowserWindow.h>
#include <atlhost.h>
#include <layer/browser.h>
#include <layer/headless.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

// The engine's browser window on the real control.
class BrowserPage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AtlAxWinInit());
    RECT area{80, 60, 640, 480};
    ASSERT_EQ(m_browser.Create(m_window.Handle(), &area), 1);
    m_browser.SetCommandTable(m_table);
    InputWindow::Pump();
  }
  void TearDown() override {
    m_browser.Destroy();
    AtlAxWinTerm();
  }
  void Show(const std::string& html) {
    std::ofstream("page.htm", std::ios::binary) << html;
    m_browser.Navigate("page.htm", nullptr);
    EXPECT_EQ(m_browser.IsDocumentComplete(), 0);
    InputWindow::Pump();
    ASSERT_EQ(m_browser.IsDocumentComplete(), 1);
  }
  std::string Value(const char* tag, const char* name, int index) {
    char buffer[64];
    return m_browser.GetAttributeString(tag, name, index, "value", buffer, sizeof buffer) ? buffer : "(none)";
  }
  // The document window, which takes the page's mouse and keys.
  HWND Document() { return GetTopWindow(m_browser.GetHwnd()); }
  // A left click at a point of the document window.
  void Click(int x, int y) {
    SendMessageA(Document(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(Document(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
  // Keys pressed and let go in order through the host (the key state follows);
  // modifiers stay down until let go in the list again.
  void Keys(std::initializer_list<std::pair<BYTE, bool>> steps) {
    for (const auto& [key, down] : steps) layer::headless::Key(m_window.Handle(), key, down);
    InputWindow::Pump();
  }
  void Tap(BYTE key) { Keys({{key, true}, {key, false}}); }
  // How wide the pages' face draws the text at the pixel size.
  static int TextWidth(const std::u16string& text, int pixels) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                             u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF");
    SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    DeleteDC(dc);
    DeleteObject(font);
    return size.cx;
  }
  // The browser window composited over a black 800 x 600 frame.
  std::vector<uint32_t> Frame() {
    std::vector<uint32_t> frame(800 * 600, 0xFF000000u);
    layer::CompositeBrowserWindows(m_window.Handle(), frame.data(), 800, 600);
    return frame;
  }

  static void Call(void* user, const char* argument, const qvk::t_NBrowserNavigateInfo*) {
    static_cast<std::vector<std::string>*>(user)->push_back(argument != nullptr ? argument : "(null)");
  }

  ScratchFolder m_folder;
  InputWindow m_window;
  qvk::CNBrowserWindow m_browser;
  std::vector<std::string> m_calls;
  qvk::t_NBrowserCommand m_table[2] = {{"gmcall", Call, &m_calls}, {nullptr, nullptr, nullptr}};
};

// How many pixels of a frame region are near the colour (each channel within 24).
inline int CountNear(const std::vector<uint32_t>& frame, int width, RECT region, uint32_t colour) {
  int count = 0;
  for (int y = region.top; y < region.bottom; ++y)
    for (int x = region.left; x < region.right; ++x) {
      const uint32_t pixel = frame[y * width + x];
      bool near = true;
      for (int shift : {0, 8, 16})
        near = near && std::abs(int((pixel >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) <= 24;
      count += near ? 1 : 0;
    }
  return count;
}

