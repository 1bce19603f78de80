// The client's "Direct3D 9 device" start-up step on the headless host: the
// device in the main window, frames cleared and presented, the log lines, the
// 16-bit retry and the failure box; shutdown releases the device.
#include "CGameCl.h"
#include "CGameInterfaceCl.h"
#include "CZorvAppCl.h"

#include "GameDataFiles.h"
#include "ScratchFolder.h"

#include <DX9_CNDxGraphics.h>
#include <Gam_CNBaseGame.h>
#include <layer/d3d9_control.h>
#include <layer/headless.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class GraphicsStep : public ::testing::Test {
 protected:
  void SetUp() override {
    layer::headless::Reset();
    layer::d3d9control::Clear();
    zorvtest::WriteStaticDataFiles(folder_, "data");
  }
  void TearDown() override {
    layer::d3d9control::Clear();
    layer::headless::Reset();
  }
  std::u16string Log() {
    const std::string bytes = folder_.Read("log/client_0.log");
    std::u16string text(bytes.size() / 2, u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    return text;
  }
  void Close() {
    app_.m_bConfirmClose = 0;
    PostMessageA(app_.m_pMainWnd->m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(app_.Run(), 0);
  }

  ScratchFolder folder_;
  CZorvAppCl app_;
};

TEST_F(GraphicsStep, FramesAreClearedToBlackAndPresentedInTheMainWindow) {
  ASSERT_TRUE(app_.InitInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL, nullptr));
  HWND window = app_.m_pMainWnd->m_hWnd;
  qvk::CNDxGraphics* graphics = g_pGameInterface->m_pGraphics;
  ASSERT_NE(graphics, nullptr);
  ASSERT_NE(graphics->m_pd3dDevice, nullptr);
  EXPECT_EQ(graphics->m_d3dsdBackBuffer.Format, D3DFMT_R5G6B5);  // FrameBufferDepth 0: 16 bits
  // Something else in the back buffer first, so that the frame's clear shows.
  graphics->m_pd3dDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1, 0);
  for (int i = 0; i < 3; ++i) g_pGameInterface->m_pBaseGame->ExecFrame();
  layer::headless::PresentedFrame frame = layer::headless::LastPresentedFrame(window);
  EXPECT_EQ(frame.count, 1) << "the same black frame again presents nothing";
  ASSERT_EQ(frame.width, 800);
  ASSERT_EQ(frame.height, 600);
  for (uint32_t pixel : frame.pixels) ASSERT_EQ(pixel & 0xFFFFFF, 0u);
  Close();
  EXPECT_EQ(layer::d3d9control::LiveDevices(), 0);
  const std::u16string log = Log();
  EXPECT_NE(log.find(u"DirectGraphics Initialized."), std::u16string::npos);
  EXPECT_LT(log.find(u"GameBase...Initialized."), log.find(u"DirectGraphics Initialized."));
  EXPECT_LT(log.find(u"DirectGraphics Initialized."), log.find(u"FileSystem Initialized."));
}

// Each present waits for the display's next refresh (the default interval),
// also one that shows nothing new; a minimised window draws and presents
// nothing, and once shown again it presents as before.
TEST_F(GraphicsStep, FramesWaitForTheRefreshAndAMinimisedWindowDrawsNothing) {
  ASSERT_TRUE(app_.InitInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL, nullptr));
  HWND window = app_.m_pMainWnd->m_hWnd;
  qvk::CNBaseGame* game = g_pGameInterface->m_pBaseGame;
  const int waited = layer::headless::RefreshesWaited();
  const int shown = layer::headless::LastPresentedFrame(window).count;
  for (int i = 0; i < 3; ++i) game->ExecFrame();
  EXPECT_EQ(layer::headless::LastPresentedFrame(window).count - shown, 1) << "the black frame once";
  EXPECT_EQ(layer::headless::RefreshesWaited() - waited, 3) << "one refresh a present";

  layer::headless::Iconic(window, true);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  const int before = layer::headless::LastPresentedFrame(window).count;
  for (int i = 0; i < 3; ++i) game->ExecFrame();
  EXPECT_EQ(layer::headless::LastPresentedFrame(window).count, before) << "minimised: nothing presented";
  EXPECT_EQ(layer::headless::RefreshesWaited() - waited, 3);

  layer::headless::Iconic(window, false);
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  game->ExecFrame();
  EXPECT_EQ(layer::headless::LastPresentedFrame(window).count, before + 1);
  Close();
}

TEST_F(GraphicsStep, ALostDeviceThatCannotBeResetClosesWithoutAsking) {
  ASSERT_TRUE(app_.InitInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL, nullptr));
  layer::d3d9control::LoseDevices();
  g_pGameInterface->m_pBaseGame->ExecFrame();  // the present finds the loss
  layer::d3d9control::EndDeviceLoss();
  layer::d3d9control::FailReset(1, D3DERR_INVALIDCALL);
  g_pGameInterface->m_pBaseGame->ExecFrame();  // the reset fails: WM_CLOSE is posted
  EXPECT_EQ(app_.m_bConfirmClose, 0);
  EXPECT_EQ(app_.Run(), 0);
  EXPECT_TRUE(layer::headless::MessageBoxes().empty());
}

TEST_F(GraphicsStep, AFailedDeviceShowsTheBoxAndEndsTheStartUp) {
  layer::d3d9control::FailCreateDevice(0, 1000, D3DERR_NOTAVAILABLE);
  layer::headless::AnswerNextMessageBox(IDOK);
  layer::headless::AnswerNextMessageBox(IDOK);
  EXPECT_FALSE(app_.InitInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL, nullptr));
  ASSERT_NE(app_.m_pMainWnd, nullptr);
  const HWND window = app_.m_pMainWnd->m_hWnd;
  app_.ExitInstance();
  // The clean-up takes the window down before deleting its object.
  EXPECT_FALSE(IsWindow(window));
  ASSERT_FALSE(layer::headless::MessageBoxes().empty());
  const std::string& text = layer::headless::MessageBoxes()[0].text;
  EXPECT_NE(text.find("hr = 8876086a(D3DERR_NOTAVAILABLE), 7"), std::string::npos) << text;
  const std::u16string log = Log();
  EXPECT_NE(log.find(u"Error, DirectGraphics"), std::u16string::npos);
  EXPECT_NE(log.find(u"d3dpp.BackBufferFormat = D3DFMT_R5G6B5"), std::u16string::npos);
  EXPECT_NE(log.find(u"GraphicsDisplayError: hr = 8876086a, type = 2 "), std::u16string::npos);
  EXPECT_EQ(layer::d3d9control::LiveDevices(), 0);
}

// The 32-bit device cannot be made: three attempts (pure, hardware,
// software processing) at each of the creation's three windowed tries fail.
// The retry in 16 bits starts the game; it skips the capability check and
// the forced dialog-box mode, which speak of the first device.
TEST_F(GraphicsStep, ADeviceRefusedIn32BitsStartsIn16) {
  folder_.Write("userdata/gameoption.ini",
                "[GameProperty]\r\nFrameBufferDepth=1\r\nAlwaysSetDlgBoxMode=1\r\n");
  layer::d3d9control::FailCreateDevice(0, 9, D3DERR_NOTAVAILABLE);
  ASSERT_TRUE(app_.InitInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL, nullptr));
  qvk::CNDxGraphics* graphics = g_pGameInterface->m_pGraphics;
  EXPECT_EQ(graphics->m_d3dsdBackBuffer.Format, D3DFMT_R5G6B5);
  EXPECT_EQ(static_cast<CGameCl*>(g_pGameInterface->m_pBaseGame)->m_bDialogBoxMode, 0);
  EXPECT_FALSE(graphics->m_bAlwaysDialogBoxMode);
  EXPECT_TRUE(layer::headless::MessageBoxes().empty());
  Close();
  const std::u16string log = Log();
  EXPECT_NE(log.find(u"GraphicsDisplayError: hr = 8876086a, type = 2 "), std::u16string::npos);
  EXPECT_NE(log.find(u"DirectGraphics Initialized."), std::u16string::npos);
}

}  // namespace
