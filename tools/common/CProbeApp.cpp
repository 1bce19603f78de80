/*
 * Passes each candidate device to the test given at construction, then keeps one bold font in step
 * with the device: made with the device objects, told of a lost or reset device, and released at
 * the end.
 */
#include "CProbeApp.h"

CProbeApp::CProbeApp(DeviceTest test) : m_test(test) {
  m_strWindowTitle = "Zorv EnvsChecker";
  m_dwCreationWidth = 640;
  m_dwCreationHeight = 480;
  m_d3dEnumeration.AppUsesDepthBuffer = true;
}

HRESULT CProbeApp::ConfirmDevice(const D3DCAPS9* caps, DWORD behavior, D3DFORMAT, D3DFORMAT) {
  return m_test(*caps, behavior);
}

HRESULT CProbeApp::SetupDeviceObjects() {
  HDC screen = GetDC(nullptr);
  int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // At 96 pixels per inch this is -MulDiv(9, 96, 72) = -12.
  m_nFontHeight = -MulDiv(9, pixelsPerInch, 72);
  return D3DXCreateFontA(m_pd3dDevice, m_nFontHeight, 0, FW_BOLD, 0, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial", &m_pFont);
}

HRESULT CProbeApp::RestoreDeviceObjects() {
  return m_pFont ? m_pFont->OnResetDevice() : S_OK;
}

HRESULT CProbeApp::InvalidateDeviceObjects() {
  return m_pFont ? m_pFont->OnLostDevice() : S_OK;
}

HRESULT CProbeApp::DeleteDeviceObjects() {
  if (m_pFont != nullptr) m_pFont->Release();
  // With the pointer cleared, a later lost or reset call finds no font and returns S_OK.
  m_pFont = nullptr;
  return S_OK;
}

// Only a behaviour of zero, with no creation flag set, is refused.
HRESULT CheckerDeviceTest(const D3DCAPS9&, DWORD behavior) {
  return behavior != 0 ? S_OK : E_FAIL;
}

HRESULT OptionDeviceTest(const D3DCAPS9& caps, DWORD behavior) {
  if (behavior & D3DCREATE_PUREDEVICE) return E_FAIL;
  if (caps.PixelShaderVersion < 0xFFFF0101u) return E_FAIL;
  if (caps.VertexShaderVersion < 0xFFFE0101u && !(behavior & D3DCREATE_SOFTWARE_VERTEXPROCESSING))
    return E_FAIL;
  return S_OK;
}
