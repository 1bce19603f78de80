// Zorv_CL on a real display: the device presents its frames in the SDL
// window, and the pixels the X server holds are the frame's.
#include "CGameInterfaceCl.h"
#include "CZorvAppCl.h"
#include "GameDataFiles.h"
#include "ScratchFolder.h"

#include <DX9_CNDxGraphics.h>
#include <Gam_CNBaseGame.h>
#include <layer/host.h>

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) clash with gtest's names.
#include "SdlScreen.h"

namespace {

bool AllOf(const std::vector<uint32_t>& pixels, uint32_t colour) {
  if (pixels.empty()) return false;
  for (uint32_t pixel : pixels) {
    if (pixel != colour) return false;
  }
  return true;
}

TEST(SdlFramePresent, TheClientsFramesReachTheXServer) {
  ScratchFolder folder;
  zorvtest::WriteStaticDataFiles(folder, "data");
  ASSERT_TRUE(layer::UseHost(layer::SdlHost()));
  CZorvAppCl app;
  ASSERT_TRUE(app.InitInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL, nullptr));
  HWND window = app.m_pMainWnd->m_hWnd;
  qvk::CNDxGraphics* graphics = g_pGameInterface->m_pGraphics;
  ASSERT_NE(graphics->m_pd3dDevice, nullptr);
  // A colour of our own first, so that the test sees the frame change.
  graphics->m_pd3dDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1, 0);
  ASSERT_EQ(graphics->Present(), S_OK);
  EXPECT_TRUE(AllOf(ScreenPixels(window, 800, 600), 0xFF0000));
  for (int i = 0; i < 3; ++i) g_pGameInterface->m_pBaseGame->ExecFrame();
  EXPECT_TRUE(AllOf(ScreenPixels(window, 800, 600), 0x000000));
  app.m_bConfirmClose = 0;
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(app.Run(), 0);
  EXPECT_TRUE(layer::UseHost(layer::HeadlessHost()));
}

}  // namespace
