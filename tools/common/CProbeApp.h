// The short-lived Direct3D application both tools create to prove that a
// device can be made and to reach the Direct3D object and the enumeration.
#pragma once

#include <d3dapp.h>
#include <d3dx9core.h>

class CProbeApp : public D3DApp {
 public:
  // The tool's acceptance test for a candidate device.
  using DeviceTest = HRESULT (*)(const D3DCAPS9& caps, DWORD behavior);

  explicit CProbeApp(DeviceTest test);

  HRESULT ConfirmDevice(const D3DCAPS9* caps, DWORD behavior, D3DFORMAT adapterFormat,
                        D3DFORMAT backBufferFormat) override;
  HRESULT InitDeviceObjects() override { return SetupDeviceObjects(); }
  HRESULT RestoreDeviceObjects() override;
  HRESULT InvalidateDeviceObjects() override;
  HRESULT DeleteDeviceObjects() override;
  // Creates the 9-point bold font on the device; its failure fails the framework's create.
  HRESULT SetupDeviceObjects();

  // The probe's font, null until the device objects exist.
  ID3DXFont* m_pFont = nullptr;
  // The height of the probe's 9-point font on this screen, in pixels (negative: a character height).
  int m_nFontHeight = 0;
  bool m_bLoadingApp = true;

 private:
  DeviceTest m_test;
};

// The checker accepts every device the enumeration finds.
HRESULT CheckerDeviceTest(const D3DCAPS9& caps, DWORD behavior);
// The options tool wants pixel shaders 1.1, vertex shaders 1.1 or software
// vertex processing, and never a pure device.
HRESULT OptionDeviceTest(const D3DCAPS9& caps, DWORD behavior);
