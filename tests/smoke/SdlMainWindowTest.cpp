// The client's main window on a real display: the SDL host shows it with an
// 800x600 client area, and the close command ends the loop.
#include "CZorvAppCl.h"
#include "GameDataFiles.h"
#include "ScratchFolder.h"

#include <layer/host.h>

#include <gtest/gtest.h>

TEST(SdlMainWindow, ShowsAn800x600ClientAreaAndCloses) {
  ASSERT_TRUE(layer::UseHost(layer::SdlHost()));
  ScratchFolder folder;  // the client's log, settings and data
  zorvtest::WriteStaticDataFiles(folder, "data");
  CZorvAppCl app;
  ASSERT_TRUE(app.InitInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL, nullptr));
  HWND window = app.m_pMainWnd->m_hWnd;
  SIZE shown{};
  ASSERT_TRUE(layer::CurrentHost().SurfaceSize(window, &shown));
  EXPECT_EQ(shown.cx, 800);
  EXPECT_EQ(shown.cy, 600);
  EXPECT_TRUE(IsWindowVisible(window));
  // What the close button sends; a real box must not wait for a user here.
  app.m_bConfirmClose = 0;
  PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(app.Run(), 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(layer::UseHost(layer::HeadlessHost()));
}
