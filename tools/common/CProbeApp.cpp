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
  m_nFontHeight = -MulDiv(9, pixelsPerInch, 72);
  return S_OK;
}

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
