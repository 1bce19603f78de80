// The owner of the Direct3D object and of the program's one device: creation
// with its fall-backs, the device resources and their order, the choice of
// mode, and the device's life in its window (pause, messages, loss, present).
#pragma once

#include "DX9_CNDxEnumeration.h"
#include "DX9_t_NDxDeviceSettings.h"

#include <d3d9.h>

#include <cstdint>

namespace qvk {

class CNDxPaletteContainer;
class CNDxDeviceObjSetContainer;
class CNDxStatFont;

// Results of the graphics object besides Direct3D's own.
constexpr HRESULT GRAPHICS_ERR_D3D_UNAVAILABLE = static_cast<HRESULT>(0x82000001);
constexpr HRESULT GRAPHICS_ERR_NO_USABLE_MODE = static_cast<HRESULT>(0x82000003);
constexpr HRESULT GRAPHICS_ERR_DEVICE_REFERENCED = static_cast<HRESULT>(0x8200000A);
constexpr HRESULT GRAPHICS_ERR_FILE_MISSING = static_cast<HRESULT>(0x8200000B);
constexpr HRESULT GRAPHICS_ERR_SWITCH_FAILED = static_cast<HRESULT>(0x8200000C);
constexpr HRESULT GRAPHICS_ERR_CANNOT_DRAW = static_cast<HRESULT>(0x8200000D);

class CNDxGraphics {
 public:
  using DisplayErrorCallback = HRESULT (*)(HRESULT result, int type, const char* text);
  using GraphicsCallback = HRESULT (*)(CNDxGraphics* pGraphics);
  using SceneSetupCallback = HRESULT (*)(t_NDxDeviceSettings* pSettings);
  using AcceptCallback = HRESULT (*)(const D3DCAPS9* pCaps, DWORD behaviorFlags, D3DFORMAT adapterFormat,
                                     D3DFORMAT backBufferFormat);

  CNDxGraphics();
  // Asserts that Shutdown ran.
  virtual ~CNDxGraphics();
  // Containers, the Direct3D object, the enumeration, the start mode and the
  // device with its resources; the object is active afterwards.
  virtual HRESULT Create(HINSTANCE hInstance, HWND hWnd, int width, int height, int colorDepth,
                         int refreshRate, int startWindowed, int paletteCapacity);
  // Back to the state before Create; always S_OK.
  virtual HRESULT Shutdown();
  // Mode 0 keeps the current kind, 1 toggles, 2 windowed, 3 full screen.
  virtual HRESULT ChangeDisplayMode(int width, int height, int colorDepth, int refreshRate, int mode);
  virtual HRESULT SetWindowMode(int mode);
  virtual HRESULT ResetDevice() { return Reset3DDevice(); }
  // Pauses nest; the object is active while none is held.
  virtual void SetPause(bool bPause);
  // From now on nothing is presented.
  virtual void SetClosing() { m_bShutdown = true; }
  // The device's share of the window procedure; true when handled (the
  // procedure then returns *pResult).
  virtual bool HandleWindowMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  virtual HRESULT ShowSettingsDialog();
  virtual HRESULT ToggleWindowMode();
  virtual HRESULT ChooseStartMode(bool bStartFullscreen);
  virtual bool FindWindowedMode(bool bRequireHAL, bool bRequireREF);
  virtual bool FindFullscreenMode(bool bRequireHAL, bool bRequireREF);
  virtual void BuildPresentParams();
  virtual void AdjustBehaviorFlags(uint32_t* /*pFlags*/) {}
  virtual HRESULT Create3DEnvironment(int nRetryDepth);
  virtual HRESULT Reset3DDevice();
  virtual HRESULT SwitchFullscreen();
  virtual HRESULT SwitchToWindowed();
  virtual HRESULT SetWindowStyleForMode();
  virtual HRESULT SelectDeviceDialog();
  // Once a frame: retries a lost device, then renders the frame.
  virtual HRESULT RestoreLostDevice();
  virtual HRESULT Present();
  virtual void OnFrameRendered() {}
  virtual HRESULT HandleSizeChange();
  virtual void Cleanup3DEnvironment();
  // 32 bits: X8R8G8B8; anything else: R5G6B5.
  virtual D3DFORMAT GetDisplayFormatForDepth(int bits);
  virtual D3DFORMAT GetBackBufferFormatForDepth(int bits);
  virtual HRESULT OnSceneSetup();
  virtual HRESULT CheckDeviceCaps(const D3DCAPS9* pCaps, DWORD behaviorFlags, D3DFORMAT adapterFormat,
                                  D3DFORMAT backBufferFormat);
  virtual HRESULT CreateDeviceResources();
  virtual HRESULT ResetDeviceResources();
  virtual HRESULT ReleaseDeviceResources();
  virtual HRESULT DestroyDeviceResources();
  virtual HRESULT FinalRelease();
  virtual HRESULT RenderFrame();

  void SetDisplayErrorCallback(DisplayErrorCallback fn) { m_fnDisplayError = fn; }
  void SetRenderCallback(GraphicsCallback fn) { m_fnRender = fn; }
  void SetSceneSetupCallback(SceneSetupCallback fn) { m_fnSceneSetup = fn; }
  void SetDeviceCallbacks(GraphicsCallback create, GraphicsCallback reset, GraphicsCallback release,
                          GraphicsCallback destroy) {
    m_fnCreate = create;
    m_fnReset = reset;
    m_fnRelease = release;
    m_fnDestroy = destroy;
  }
  void SetAcceptCallback(AcceptCallback fn) { m_fnAccept = fn; }
  // The callback's result when one is set, else the result.
  HRESULT DisplayError(HRESULT result, int type, const char* text);
  // The enumeration's acceptance of a combination for a vertex-processing type.
  static bool AcceptDeviceCombo(const D3DCAPS9* pCaps, int vertexProcessingType, D3DFORMAT adapterFormat,
                                D3DFORMAT backBufferFormat, void* pContext);
  // IDirect3D9::CheckDeviceFormat for the current adapter, device type and
  // adapter format.
  HRESULT CheckDeviceFormatNow(DWORD usage, D3DRESOURCETYPE type, D3DFORMAT format);

  bool EnableDialogBoxMode(bool bOn);
  HRESULT PushDialogBoxMode();
  HRESULT PopDialogBoxMode();
  void ForbidDisplayChange();
  int PermitDisplayChange();
  int GetForbidDisplayChange() const { return m_iForbitDisplayChange; }
  void MoveWindowBounds(int x, int y);

  int GetPauseCount() const { return m_nPauseCount; }
  bool IsInited() const { return m_bInited; }
  IDirect3DDevice9* GetD3DDevice() const { return m_pd3dDevice; }
  const t_NDxDeviceSettings& GetSettings() const { return m_Settings; }
  t_NDxDeviceSettings& Settings() { return m_Settings; }
  CNDxEnumeration& Enumeration() { return m_Enumeration; }
  bool DeviceObjectsCreated() const { return m_bDeviceObjectsCreated; }
  bool DeviceObjectsRestored() const { return m_bDeviceObjectsRestored; }

  D3DPRESENT_PARAMETERS m_d3dpp{};
  uint32_t m_dwRequestedBehaviorFlags = 0;
  IDirect3D9* m_pD3D = nullptr;
  IDirect3DDevice9* m_pd3dDevice = nullptr;
  D3DCAPS9 m_d3dCaps{};
  D3DSURFACE_DESC m_d3dsdBackBuffer{};
  D3DDISPLAYMODE m_d3dDisplayMode{};
  uint32_t m_dwBehaviorFlags = 0;
  bool m_bActive = false;
  int32_t m_nPauseCount = 1;
  bool m_bShutdown = false;
  bool m_bInited = false;
  bool m_bWindowed = true;
  bool m_bDeviceLost = false;
  int32_t m_nCursorMode = 1;
  bool m_bAllowDialogBoxMode = false;
  int32_t m_iSetDialogBoxMode = 0;
  int32_t m_iForbitDisplayChange = 0;
  int32_t m_nFallbackLevel = 0;
  bool m_bAlwaysDialogBoxMode = false;
  int32_t m_nInitStage = 0;
  IDirect3DQuery9* m_pd3dEventQuery = nullptr;
  bool m_bTexture32Supported = false;
  CNDxPaletteContainer* m_pPaletteContainer = nullptr;
  CNDxDeviceObjSetContainer* m_pDeviceObjContainer = nullptr;
  CNDxDeviceObjSetContainer* m_pDeviceObjHighContainer = nullptr;
  CNDxStatFont* m_pFont = nullptr;

 protected:
  bool m_bShowCursorWhenFullscreen = false;

 private:
  // Dialog-box mode as the counters ask, after a creation or reset.
  void ApplyDialogBoxMode();
  // Reads the back buffer's description.
  void ReadBackBufferDesc();
  // Failure path of Create3DEnvironment: a windowed HAL retry when possible.
  HRESULT FallBackToWindowed(HRESULT result, int nRetryDepth);
  HRESULT CreateDeviceWithFallbacks(const t_NDxEnumDeviceInfo& device);
  // Windowed: the window shown at its rectangle, not topmost.
  void PlaceWindow();
  // A failed switch: its result as reported.
  HRESULT SwitchFailure(HRESULT result);

  DisplayErrorCallback m_fnDisplayError = nullptr;
  GraphicsCallback m_fnRender = nullptr;
  SceneSetupCallback m_fnSceneSetup = nullptr;
  GraphicsCallback m_fnCreate = nullptr;
  GraphicsCallback m_fnReset = nullptr;
  GraphicsCallback m_fnRelease = nullptr;
  GraphicsCallback m_fnDestroy = nullptr;
  AcceptCallback m_fnAccept = nullptr;
  HINSTANCE m_hInstance = nullptr;
  HWND m_hWndDevice = nullptr;
  HWND m_hWndFocus = nullptr;
  HMENU m_hSavedMenu = nullptr;
  uint32_t m_dwWindowStyle = 0;
  RECT m_rcWindowBounds{};
  RECT m_rcWindowClient{};
  int32_t m_nRequestedWidth = 640;
  int32_t m_nRequestedHeight = 480;
  int32_t m_nRequestedDepth = 16;
  int32_t m_nRequestedRefresh = 0;
  CNDxEnumeration m_Enumeration;
  t_NDxDeviceSettings m_Settings;
  bool m_bMinimized = false;
  bool m_bMaximized = false;
  bool m_bIgnoreSizeChange = false;
  bool m_bDeviceObjectsCreated = false;
  bool m_bDeviceObjectsRestored = false;
  bool m_bInSizeMove = false;
  bool m_bInMenuLoop = false;
};

}  // namespace qvk
