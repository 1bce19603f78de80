// The Direct3D sample application framework: a window, the Direct3D object,
// an enumeration of adapters, display modes and device combinations that the
// program's acceptance test filters, windowed device creation and clean-up.
// The message loop and the full-screen toggle are not part of it.
#pragma once

#include <d3d9.h>

#include <vector>

// One device type's back-buffer combination on an adapter format, with the
// vertex-processing behaviours the acceptance test let through.
struct D3DAppDeviceCombo {
  D3DDEVTYPE DevType;
  D3DFORMAT AdapterFormat;
  D3DFORMAT BackBufferFormat;
  BOOL IsWindowed;
  std::vector<DWORD> BehaviorFlags;
  std::vector<D3DFORMAT> DepthStencilFormats;
};

struct D3DAppDeviceInfo {
  D3DDEVTYPE DevType;
  D3DCAPS9 Caps;
  std::vector<D3DAppDeviceCombo> DeviceCombos;
};

struct D3DAppAdapterInfo {
  UINT AdapterOrdinal;
  D3DADAPTER_IDENTIFIER9 AdapterIdentifier;
  std::vector<D3DDISPLAYMODE> DisplayModes;  // every allowed adapter format's modes
  std::vector<D3DAppDeviceInfo> Devices;
};

// The acceptance test the enumeration asks for each candidate.
class D3DAppDeviceTest {
 public:
  virtual HRESULT ConfirmDevice(const D3DCAPS9* caps, DWORD behavior, D3DFORMAT adapterFormat,
                                D3DFORMAT backBufferFormat) = 0;

 protected:
  ~D3DAppDeviceTest() = default;
};

class D3DAppEnumeration {
 public:
  // Adapters, device types (HAL, reference, software: those whose caps can
  // be read), formats and behaviours (hardware pure, hardware, mixed,
  // software) in that order; adapters and devices with nothing accepted are
  // left out. E_FAIL without a Direct3D object (the application's clean-up
  // takes it away).
  HRESULT Enumerate();

  IDirect3D9* Direct3D = nullptr;
  D3DAppDeviceTest* DeviceTest = nullptr;
  bool AppUsesDepthBuffer = false;
  std::vector<D3DAppAdapterInfo> AdapterInfoList;
};

// The settings the device was created with.
struct D3DAppSettings {
  UINT AdapterOrdinal = 0;
  D3DDEVTYPE DevType = D3DDEVTYPE_HAL;
  D3DFORMAT AdapterFormat = D3DFMT_UNKNOWN;
  D3DFORMAT BackBufferFormat = D3DFMT_UNKNOWN;
  D3DFORMAT DepthStencilFormat = D3DFMT_UNKNOWN;
  DWORD BehaviorFlags = 0;
  BOOL IsWindowed = TRUE;
};

class D3DApp : public D3DAppDeviceTest {
 public:
  D3DApp();
  virtual ~D3DApp();
  D3DApp(const D3DApp&) = delete;
  D3DApp& operator=(const D3DApp&) = delete;

  // Makes the window, the Direct3D object and the windowed device, then the
  // device objects. A failure is shown in a message box (caption: the window
  // title) and returned; what was made stays until Cleanup3DEnvironment.
  virtual HRESULT Create(HINSTANCE instance);
  // Releases the device objects, the device and the Direct3D object.
  void Cleanup3DEnvironment();
  // The window's messages pass through here; closing the window destroys it.
  virtual LRESULT MsgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HRESULT ConfirmDevice(const D3DCAPS9*, DWORD, D3DFORMAT, D3DFORMAT) override { return S_OK; }
  virtual HRESULT InitDeviceObjects() { return S_OK; }
  virtual HRESULT RestoreDeviceObjects() { return S_OK; }
  virtual HRESULT FrameMove() { return S_OK; }
  virtual HRESULT Render() { return S_OK; }
  virtual HRESULT InvalidateDeviceObjects() { return S_OK; }
  virtual HRESULT DeleteDeviceObjects() { return S_OK; }

  HWND m_hWnd = nullptr;
  IDirect3D9* m_pD3D = nullptr;
  IDirect3DDevice9* m_pd3dDevice = nullptr;
  D3DAppSettings m_d3dSettings;
  D3DAppEnumeration m_d3dEnumeration;
  D3DSURFACE_DESC m_d3dsdBackBuffer{};
  float m_fElapsedTime = 0.0f;

 protected:
  const char* m_strWindowTitle = "D3D Application";
  DWORD m_dwCreationWidth = 400;
  DWORD m_dwCreationHeight = 300;

 private:
  HRESULT CreateTheWindow(HINSTANCE instance);
  bool ChooseWindowedSettings();
  HRESULT CreateTheDevice();
  HRESULT Fail(HRESULT result, const char* text);

  bool m_deviceObjectsInited = false;
  bool m_deviceObjectsRestored = false;
};

// The framework's DirectX version query: the version of the layer's DirectX
// packed as 0x00MMmmrr (9.0b is 0x00090002) and its text ("9.0b"), or 0 and
// an empty text when Direct3D 9 cannot be created. S_OK, or E_INVALIDARG
// for a null argument or a text buffer under 2 characters.
HRESULT GetDXVersion(DWORD* pdwDirectXVersion, char* strDirectXVersion, int cchDirectXVersion);
