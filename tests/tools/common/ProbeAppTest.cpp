// The probe window's device objects: its 9-point bold font lives from the
// device's creation to the clean-up.
#include <layer/headless.h>

#include <gtest/gtest.h>

#include "CProbeApp.h"

namespace {

TEST(ProbeApp, TheDeviceObjectsAreA9PointBoldFontUntilCleanUp) {
  layer::headless::Reset();
  CProbeApp probe(CheckerDeviceTest);
  EXPECT_EQ(probe.m_pFont, nullptr);
  ASSERT_EQ(probe.Create(nullptr), S_OK);
  ASSERT_NE(probe.m_pFont, nullptr);
  D3DXFONT_DESCA desc{};
  ASSERT_EQ(probe.m_pFont->GetDescA(&desc), D3D_OK);
  EXPECT_EQ(desc.Height, -12) << "9 points at the screen's 96 dots per inch";
  EXPECT_EQ(desc.Weight, 700u);
  EXPECT_STREQ(desc.FaceName, "Arial");
  IDirect3DDevice9* device = nullptr;
  ASSERT_EQ(probe.m_pFont->GetDevice(&device), D3D_OK);
  EXPECT_EQ(device, probe.m_pd3dDevice);
  device->Release();
  probe.Cleanup3DEnvironment();
  EXPECT_EQ(probe.m_pFont, nullptr);
  DestroyWindow(probe.m_hWnd);
  layer::headless::Reset();
}

}  // namespace
