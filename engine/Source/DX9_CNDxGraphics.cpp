// Creation, device resources and clean-up of the graphics object.
#include "DX9_CNDxGraphics.h"

#include "Bas_GNStr.h"
#include "DX9_CNDxDeviceObjSetContainer.h"
#include "DX9_CNDxPaletteContainer.h"
#include "DX9_CNDxStatFont.h"
#include "DX9_NDxStateCache.h"
#include "Sys_CustomAssert.h"

#include <new>

namespace qvk {
namespace {

// Windowed re-creations after a failure, at most.
constexpr int kMaxRetryDepth = 2;
// "MS ゴシック" in code page 932.
constexpr char kStatFontFace[] = "MS \x83\x53\x83\x56\x83\x62\x83\x4E";
constexpr uint32_t kStatFontHeight = 12;

// Translates the codes found by the enumeration into creation flags. The pure flag comes with the
// hardware flag because Direct3D accepts it only in that company.
DWORD BehaviorFlagsOf(int vertexProcessingType) {
  switch (vertexProcessingType) {
    case 0:
      return D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    case 1:
      return D3DCREATE_MIXED_VERTEXPROCESSING;
    case 2:
      return D3DCREATE_HARDWARE_VERTEXPROCESSING;
    case 3:
      return D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE;
    default:
      return 0;
  }
}

// Takes the pointer by reference and clears it, so a second call on the same member does nothing.
template <class T>
void ReleaseCom(T*& p) {
  if (p != nullptr) p->Release();
  p = nullptr;
}

template <class T>
void DeleteOwned(T*& p) {
  delete p;
  p = nullptr;
}

}  // namespace

CNDxGraphics::CNDxGraphics() = default;

// Frees nothing itself: the assertions expect Shutdown to have emptied these members already.
CNDxGraphics::~CNDxGraphics() {
  NASSERT(m_pd3dDevice == 0);
  NASSERT(m_pD3D == 0);
  NASSERT(m_pFont == 0);
  NASSERT(m_pPaletteContainer == 0);
  NASSERT(m_pDeviceObjContainer == 0);
  NASSERT(m_pDeviceObjHighContainer == 0);
  NASSERT(m_pd3dEventQuery == 0);
}

// m_nInitStage records the step that failed: 1 to 6 are set here, 7 to 9 in Create3DEnvironment. A
// failure leaves the containers and the font allocated, and Shutdown or FinalRelease frees them.
HRESULT CNDxGraphics::Create(HINSTANCE hInstance, HWND hWnd, int width, int height, int colorDepth,
                             int refreshRate, int startWindowed, int paletteCapacity) {
  NASSERT(!m_bInited);
  NASSERT(!m_bShutdown);
  m_nInitStage = 0;
  m_pPaletteContainer = new (std::nothrow) CNDxPaletteContainer;
  if (m_pPaletteContainer == nullptr) {
    NASSERT(m_pPaletteContainer != 0);
    m_nInitStage = 1;
    return E_FAIL;
  }
  m_pPaletteContainer->Init(paletteCapacity, true, true, 0, 0x7FFFFFFF);
  m_pDeviceObjContainer = new (std::nothrow) CNDxDeviceObjSetContainer;
  if (m_pDeviceObjContainer == nullptr) {
    NASSERT(m_pDeviceObjContainer != 0);
    m_nInitStage = 2;
    return E_FAIL;
  }
  m_pDeviceObjHighContainer = new (std::nothrow) CNDxDeviceObjSetContainer;
  if (m_pDeviceObjHighContainer == nullptr) {
    NASSERT(m_pDeviceObjHighContainer != 0);
    m_nInitStage = 3;
    return E_FAIL;
  }
  // A failed allocation is tolerated here, since each use of m_pFont tests for null; the three
  // containers are used without such a test and are therefore required.
  m_pFont = new (std::nothrow) CNDxStatFont(kStatFontFace, kStatFontHeight, NDXSTATFONT_BOLD);
  m_nRequestedWidth = width;
  m_nRequestedHeight = height;
  m_nRequestedDepth = colorDepth;
  m_nRequestedRefresh = refreshRate;
  m_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
  if (m_pD3D == nullptr) {
    m_nInitStage = 4;
    return DisplayError(GRAPHICS_ERR_D3D_UNAVAILABLE, 1, nullptr);
  }
  m_hInstance = hInstance;
  m_hWndDevice = m_hWndFocus = hWnd;
  // The window's style, menu and rectangles are read before Create3DEnvironment restyles and
  // places the window.
  m_dwWindowStyle = static_cast<uint32_t>(GetWindowLongA(hWnd, GWL_STYLE));
  m_hSavedMenu = GetMenu(hWnd);
  GetWindowRect(hWnd, &m_rcWindowBounds);
  GetClientRect(hWnd, &m_rcWindowClient);

  // The enumeration works on the same Direct3D object and takes the requested size as its lower
  // limit, so modes smaller than width x height are not listed. All this must be in place before
  // Enumerate.
  m_Enumeration.m_pD3D = m_pD3D;
  m_Enumeration.AppMinFullscreenWidth = static_cast<UINT>(width);
  m_Enumeration.AppMinFullscreenHeight = static_cast<UINT>(height);
  m_Enumeration.m_pfnAccept = &CNDxGraphics::AcceptDeviceCombo;
  m_Enumeration.m_pAcceptContext = this;
  OnSceneSetup();
  if (const HRESULT hr = m_Enumeration.Enumerate(); FAILED(hr)) {
    ReleaseCom(m_pD3D);
    m_nInitStage = 5;
    return DisplayError(hr, 1, nullptr);
  }
  if (const HRESULT hr = ChooseStartMode(startWindowed == 0); FAILED(hr)) {
    ReleaseCom(m_pD3D);
    m_nInitStage = 6;
    return DisplayError(hr, 1, nullptr);
  }
  if (const HRESULT hr = Create3DEnvironment(0); FAILED(hr)) {
    ReleaseCom(m_pD3D);
    return DisplayError(hr, 1, nullptr);
  }
  SetPause(false);
  m_bInited = true;
  return S_OK;
}

// Tries the chosen flags, then weaker ones as m_nFallbackLevel allows: level 1 drops the pure
// flag, level 2 also goes to software processing. At level 2, pure hardware is tried as pure, then
// as plain hardware, then as software.
HRESULT CNDxGraphics::CreateDeviceWithFallbacks(const t_NDxEnumDeviceInfo& device) {
  const t_NDxEnumDeviceCombo* pCombo = m_Settings.DeviceCombo();
  uint32_t flags = BehaviorFlagsOf(m_Settings.VertexProcessingType());
  AdjustBehaviorFlags(&flags);
  m_dwRequestedBehaviorFlags = flags;
  // Captures flags by reference, so each call uses the current value. The member ends up with the
  // flags tried last, which Create3DEnvironment reads after success.
  auto attempt = [&] {
    m_dwRequestedBehaviorFlags = flags;
    return m_pD3D->CreateDevice(pCombo->AdapterOrdinal, device.DevType, m_hWndFocus, flags, &m_d3dpp,
                                &m_pd3dDevice);
  };
  HRESULT hr = attempt();
  if (FAILED(hr) && m_nFallbackLevel >= 1 && (flags & D3DCREATE_PUREDEVICE)) {
    flags &= ~static_cast<uint32_t>(D3DCREATE_PUREDEVICE);
    hr = attempt();
  }
  if (FAILED(hr) && m_nFallbackLevel >= 2) {
    for (uint32_t from : {static_cast<uint32_t>(D3DCREATE_HARDWARE_VERTEXPROCESSING),
                          static_cast<uint32_t>(D3DCREATE_MIXED_VERTEXPROCESSING)}) {
      // Once hardware has been replaced by software, neither flag is left, so the second pass
      // makes no further attempt.
      if (FAILED(hr) && (flags & from)) {
        flags = (flags & ~from) | D3DCREATE_SOFTWARE_VERTEXPROCESSING;
        hr = attempt();
      }
    }
  }
  return hr;
}

// Makes the device from the current settings and then creates and resets the resources. Each later
// failure undoes what was built and goes to FallBackToWindowed, which may call back in here with a
// higher retry depth.
HRESULT CNDxGraphics::Create3DEnvironment(int nRetryDepth) {
  const t_NDxEnumDeviceInfo* pDevice = m_Settings.DeviceInfo();
  if (pDevice == nullptr || m_Settings.DeviceCombo() == nullptr) return E_FAIL;
  m_bWindowed = m_Settings.IsWindowed;
  SetWindowStyleForMode();
  BuildPresentParams();
  // A null reference device is only reported; creation still goes on.
  if (pDevice->Caps.PrimitiveMiscCaps & D3DPMISCCAPS_NULLREFERENCE) {
    NASSERT_FAIL("a null reference device cannot draw");
    DisplayError(GRAPHICS_ERR_CANNOT_DRAW, 0, nullptr);
  }
  m_bTexture32Supported = false;
  HRESULT hr = CreateDeviceWithFallbacks(*pDevice);
  if (FAILED(hr)) {
    m_nInitStage = 7;
    return FallBackToWindowed(hr, nRetryDepth);
  }
  const uint32_t flags = m_dwRequestedBehaviorFlags;
  // The second argument is false for a pure device, which does not support reading most of its
  // state back.
  NDxStateCacheAttach(m_pd3dDevice, !(flags & D3DCREATE_PUREDEVICE));
  PlaceWindow();
  m_pd3dDevice->GetDeviceCaps(&m_d3dCaps);
  m_pd3dDevice->GetDisplayMode(0, &m_d3dDisplayMode);
  m_dwBehaviorFlags = flags;
  ReadBackBufferDesc();
  if (!m_bWindowed && m_bShowCursorWhenFullscreen) m_pd3dDevice->ShowCursor(TRUE);
  m_bTexture32Supported = SUCCEEDED(CheckDeviceFormatNow(0, D3DRTYPE_TEXTURE, D3DFMT_X8R8G8B8)) ||
                          SUCCEEDED(CheckDeviceFormatNow(0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8));
  if (hr = CreateDeviceResources(); FAILED(hr)) {
    m_nInitStage = 8;
    // m_bDeviceObjectsCreated is still false here, so Cleanup3DEnvironment would skip this step
    // and it has to be called directly.
    DestroyDeviceResources();
    Cleanup3DEnvironment();
    return FallBackToWindowed(hr, nRetryDepth);
  }
  m_bDeviceObjectsCreated = true;
  if (hr = ResetDeviceResources(); FAILED(hr)) {
    m_nInitStage = 9;
    // Called directly because m_bDeviceObjectsRestored is not set yet. The created flag is, so
    // Cleanup3DEnvironment then destroys the resources itself.
    ReleaseDeviceResources();
    Cleanup3DEnvironment();
    return FallBackToWindowed(hr, nRetryDepth);
  }
  m_bDeviceObjectsRestored = true;
  return S_OK;
}

// Retries in a window after a failure, but only for a hardware device and when a windowed mode is
// found. The two error codes tested first come back unchanged, since another mode would not cure
// them.
HRESULT CNDxGraphics::FallBackToWindowed(HRESULT result, int nRetryDepth) {
  const t_NDxEnumDeviceInfo* pDevice = m_Settings.DeviceInfo();
  if (result == GRAPHICS_ERR_FILE_MISSING || result == static_cast<HRESULT>(0x80070002) ||
      pDevice == nullptr || pDevice->DevType != D3DDEVTYPE_HAL)
    return result;
  if (!FindWindowedMode(true, false)) return result;
  m_bWindowed = true;
  SetWindowStyleForMode();
  PlaceWindow();
  DisplayError(result, 2, nullptr);
  // Depths 0 and 1 may retry and depth 2 gives up, so there are at most three attempts. Running
  // out of memory is retried just once, from depth 0.
  if ((nRetryDepth > 0 && result == E_OUTOFMEMORY) || nRetryDepth >= kMaxRetryDepth) return result;
  return Create3DEnvironment(nRetryDepth + 1);
}

void CNDxGraphics::ReadBackBufferDesc() {
  IDirect3DSurface9* pBackBuffer = nullptr;
  if (SUCCEEDED(m_pd3dDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pBackBuffer))) {
    pBackBuffer->GetDesc(&m_d3dsdBackBuffer);
    // GetBackBuffer adds a reference; kept, it would make a device reset fail.
    pBackBuffer->Release();
  }
}

// Forbidding the mode wins over everything; next a positive m_iSetDialogBoxMode forces it on, and
// otherwise m_bAlwaysDialogBoxMode decides.
void CNDxGraphics::ApplyDialogBoxMode() {
  if (!m_bAllowDialogBoxMode) {
    m_pd3dDevice->SetDialogBoxMode(FALSE);
  } else if (m_iSetDialogBoxMode > 0) {
    m_pd3dDevice->SetDialogBoxMode(TRUE);
  } else {
    m_pd3dDevice->SetDialogBoxMode(m_bAlwaysDialogBoxMode);
  }
}

// Tells the normal container, then the palettes, then the high container, and the callback last,
// so the callback finds the others done. The teardown methods run the callback first and the
// containers in reverse. Results of the single steps are not passed on.
HRESULT CNDxGraphics::CreateDeviceResources() {
  if (m_pd3dDevice == nullptr) return S_OK;
  NASSERT(m_pd3dEventQuery == 0);
  ApplyDialogBoxMode();
  if (m_pFont != nullptr) m_pFont->CreateDeviceObjects(m_pd3dDevice);
  m_pDeviceObjContainer->OnCreateDevice(this);
  m_pPaletteContainer->OnCreateDevice(this);
  m_pDeviceObjHighContainer->OnCreateDevice(this);
  if (m_fnCreate != nullptr) m_fnCreate(this);
  return S_OK;
}

HRESULT CNDxGraphics::ResetDeviceResources() {
  if (m_pd3dDevice == nullptr) return S_OK;
  ApplyDialogBoxMode();
  // ReleaseDeviceResources drops the query when the device is lost, so it is made anew here; one
  // that still exists is kept.
  if (m_pd3dEventQuery == nullptr) m_pd3dDevice->CreateQuery(D3DQUERYTYPE_EVENT, &m_pd3dEventQuery);
  if (m_pFont != nullptr) m_pFont->ResetDeviceObjects();
  m_pDeviceObjContainer->OnResetDevice(this);
  m_pPaletteContainer->OnResetDevice(this);
  m_pDeviceObjHighContainer->OnResetDevice(this);
  if (m_fnReset != nullptr) m_fnReset(this);
  return S_OK;
}

// Must run before a device reset, which Direct3D refuses while resources in the default pool
// remain. The callback's result is kept and returned only after the containers have been told, so
// its failure does not stop the release.
HRESULT CNDxGraphics::ReleaseDeviceResources() {
  if (m_pd3dDevice == nullptr) return S_OK;
  ReleaseCom(m_pd3dEventQuery);
  if (m_pFont != nullptr) m_pFont->ReleaseDeviceObjects();
  const HRESULT hr = m_fnRelease != nullptr ? m_fnRelease(this) : S_OK;
  m_pDeviceObjHighContainer->OnLostDevice(this);
  m_pPaletteContainer->OnLostDevice(this);
  m_pDeviceObjContainer->OnLostDevice(this);
  return hr;
}

// Expects ReleaseDeviceResources to have run first, as the assertion on the event query shows.
HRESULT CNDxGraphics::DestroyDeviceResources() {
  if (m_pd3dDevice == nullptr) return S_OK;
  NASSERT(m_pd3dEventQuery == 0);
  if (m_pFont != nullptr) m_pFont->DestroyDeviceObjects();
  const HRESULT hr = m_fnDestroy != nullptr ? m_fnDestroy(this) : S_OK;
  m_pDeviceObjHighContainer->OnDestroyDevice(this);
  m_pPaletteContainer->OnDestroyDevice(this);
  m_pDeviceObjContainer->OnDestroyDevice(this);
  return hr;
}

// Undoes Create3DEnvironment in reverse: lost-device handling, then destruction, then the device
// itself. The two flags ensure that only stages actually reached are undone, and a call without a
// device returns at once.
void CNDxGraphics::Cleanup3DEnvironment() {
  if (m_pd3dDevice == nullptr) return;
  NDxStateCacheDetach(m_pd3dDevice);
  if (m_bDeviceObjectsRestored) {
    m_bDeviceObjectsRestored = false;
    ReleaseDeviceResources();
  }
  if (m_bDeviceObjectsCreated) {
    m_bDeviceObjectsCreated = false;
    DestroyDeviceResources();
  }
  NASSERT(m_pd3dEventQuery == 0);
  // Release returns the references that remain. Anything above 0 means some object still holds the
  // device, which is reported though the pointer is already cleared.
  const ULONG left = m_pd3dDevice->Release();
  m_pd3dDevice = nullptr;
  if (left > 0) {
    char szText[256];
    NSPrintf(szText, sizeof(szText), "Cleanup3DEnvironment: pd3dDevice->RefCount(%d)",
             static_cast<int>(left));
    DisplayError(GRAPHICS_ERR_DEVICE_REFERENCED, 1, szText);
  }
}

// The order matters: Cleanup3DEnvironment still calls the containers, so FinalRelease may delete
// them only afterwards, and the device goes before the Direct3D object.
HRESULT CNDxGraphics::Shutdown() {
  Cleanup3DEnvironment();
  ReleaseCom(m_pD3D);
  FinalRelease();
  m_iSetDialogBoxMode = m_iForbitDisplayChange = 0;
  m_bInited = m_bShutdown = false;
  return S_OK;
}

HRESULT CNDxGraphics::FinalRelease() {
  DeleteOwned(m_pFont);
  DeleteOwned(m_pPaletteContainer);
  DeleteOwned(m_pDeviceObjContainer);
  DeleteOwned(m_pDeviceObjHighContainer);
  return S_OK;
}

// A handler's return value replaces the result, so it also decides what Create returns to its
// caller after a failure.
HRESULT CNDxGraphics::DisplayError(HRESULT result, int type, const char* text) {
  return m_fnDisplayError != nullptr ? m_fnDisplayError(result, type, text) : result;
}

// Static bridge for the enumeration's plain function pointer; pContext is the graphics object that
// Create stored in m_pAcceptContext.
bool CNDxGraphics::AcceptDeviceCombo(const D3DCAPS9* pCaps, int vertexProcessingType, D3DFORMAT adapterFormat,
                                     D3DFORMAT backBufferFormat, void* pContext) {
  auto* pGraphics = static_cast<CNDxGraphics*>(pContext);
  if (pGraphics == nullptr) {
    NASSERT(pGraphics != 0);
    return false;
  }
  return SUCCEEDED(pGraphics->CheckDeviceCaps(pCaps, BehaviorFlagsOf(vertexProcessingType), adapterFormat,
                                              backBufferFormat));
}

HRESULT CNDxGraphics::CheckDeviceCaps(const D3DCAPS9* pCaps, DWORD behaviorFlags, D3DFORMAT adapterFormat,
                                      D3DFORMAT backBufferFormat) {
  // Without a device or a callback the answer is S_OK, which AcceptDeviceCombo takes as
  // acceptance.
  if (m_pd3dDevice == nullptr || m_fnAccept == nullptr) return S_OK;
  return m_fnAccept(pCaps, behaviorFlags, adapterFormat, backBufferFormat);
}

// Asks about the adapter, device type and display format of the current settings, so the answer
// can change when another mode is chosen.
HRESULT CNDxGraphics::CheckDeviceFormatNow(DWORD usage, D3DRESOURCETYPE type, D3DFORMAT format) {
  if (m_pD3D == nullptr) {
    NASSERT(m_pD3D != 0);
    return E_FAIL;
  }
  const t_NDxEnumDeviceCombo* pCombo = m_Settings.DeviceCombo();
  if (pCombo == nullptr) return E_FAIL;
  return m_pD3D->CheckDeviceFormat(pCombo->AdapterOrdinal, pCombo->DevType, pCombo->AdapterFormat, usage,
                                   type, format);
}

HRESULT CNDxGraphics::OnSceneSetup() {
  if (m_pd3dDevice == nullptr || m_fnSceneSetup == nullptr) return S_OK;
  return m_fnSceneSetup(&m_Settings);
}

HRESULT CNDxGraphics::RenderFrame() {
  if (m_pd3dDevice == nullptr || m_fnRender == nullptr) return S_OK;
  return m_fnRender(this);
}

// Any depth other than 32 gives the 16-bit format, so 24 does too.
D3DFORMAT CNDxGraphics::GetDisplayFormatForDepth(int bits) {
  return bits == 32 ? D3DFMT_X8R8G8B8 : D3DFMT_R5G6B5;
}

D3DFORMAT CNDxGraphics::GetBackBufferFormatForDepth(int bits) {
  return GetDisplayFormatForDepth(bits);
}

}  // namespace qvk
