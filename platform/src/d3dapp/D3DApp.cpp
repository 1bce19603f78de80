// The framework's application object: window, Direct3D object, windowed device.
#include <d3dapp.h>

namespace {

constexpr char kWindowClass[] = "D3D Window";

// Set just while CreateWindowExA runs, so that the first messages, sent before it returns, find
// their application.
D3DApp* g_creating = nullptr;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* app = reinterpret_cast<D3DApp*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  // The first message stores the application in the window; later ones read it back. m_hWnd is not
  // yet assigned during these early calls, so handlers must use the window argument.
  if (app == nullptr && g_creating != nullptr) {
    app = g_creating;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(app));
  }
  return app ? app->MsgProc(window, message, wParam, lParam)
             : DefWindowProcA(window, message, wParam, lParam);
}

void RegisterWindowClass(HINSTANCE instance) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  // Without CS_DBLCLKS the window would get no double-click messages.
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kWindowClass;
  RegisterClassExA(&windowClass);  // a second application registers it again and is refused: the class stays
}

}  // namespace

D3DApp::D3DApp() = default;

D3DApp::~D3DApp() {
  // The device goes while its window still exists. DestroyWindow sends its last messages back
  // through MsgProc, so the object must still be usable here.
  Cleanup3DEnvironment();
  if (m_hWnd != nullptr && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
}

// Works before the window exists: a null m_hWnd gives a box without an owner. The given result
// comes back unchanged once the user closes the box, so callers can report and return in one
// statement.
HRESULT D3DApp::Fail(HRESULT result, const char* text) {
  MessageBoxA(m_hWnd, text, m_strWindowTitle, MB_ICONERROR | MB_OK);
  return result;
}

HRESULT D3DApp::CreateTheWindow(HINSTANCE instance) {
  RegisterWindowClass(instance);
  RECT rect{0, 0, static_cast<LONG>(m_dwCreationWidth), static_cast<LONG>(m_dwCreationHeight)};
  // Grows the rectangle by borders and caption so that the client area gets the wanted size. Left
  // and top turn negative, hence the differences below: left -8 and right 648 give 656 for a
  // client width of 640.
  AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
  g_creating = this;
  m_hWnd =
      CreateWindowExA(0, kWindowClass, m_strWindowTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                      rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, instance, nullptr);
  g_creating = nullptr;
  return m_hWnd ? S_OK : E_FAIL;
}

// The first accepted windowed combination on the desktop's format, the
// hardware device first, with its first accepted behaviour.
bool D3DApp::ChooseWindowedSettings() {
  for (const D3DAppAdapterInfo& adapter : m_d3dEnumeration.AdapterInfoList) {
    D3DDISPLAYMODE desktop{};
    m_pD3D->GetAdapterDisplayMode(adapter.AdapterOrdinal, &desktop);
    for (const D3DAppDeviceInfo& device : adapter.Devices) {
      for (const D3DAppDeviceCombo& combo : device.DeviceCombos) {
        if (!combo.IsWindowed || combo.AdapterFormat != desktop.Format) continue;
        // Without depth formats the setting is D3DFMT_UNKNOWN; BehaviorFlags has no such fallback
        // and must hold at least one entry.
        m_d3dSettings =
            D3DAppSettings{adapter.AdapterOrdinal,
                           device.DevType,
                           combo.AdapterFormat,
                           combo.BackBufferFormat,
                           combo.DepthStencilFormats.empty() ? D3DFMT_UNKNOWN : combo.DepthStencilFormats[0],
                           combo.BehaviorFlags[0],
                           TRUE};
        return true;
      }
    }
  }
  return false;
}

HRESULT D3DApp::CreateTheDevice() {
  RECT client;
  GetClientRect(m_hWnd, &client);
  D3DPRESENT_PARAMETERS parameters{};
  // A client rectangle starts at 0,0, so right and bottom are its width and height.
  parameters.BackBufferWidth = static_cast<UINT>(client.right);
  parameters.BackBufferHeight = static_cast<UINT>(client.bottom);
  parameters.BackBufferFormat = m_d3dSettings.BackBufferFormat;
  parameters.BackBufferCount = 1;
  // DISCARD leaves the back buffer undefined after Present, so each frame has to be drawn in full.
  parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
  parameters.hDeviceWindow = m_hWnd;
  parameters.Windowed = TRUE;
  parameters.EnableAutoDepthStencil = m_d3dEnumeration.AppUsesDepthBuffer;
  parameters.AutoDepthStencilFormat = m_d3dSettings.DepthStencilFormat;
  parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  HRESULT result = m_pD3D->CreateDevice(m_d3dSettings.AdapterOrdinal, m_d3dSettings.DevType, m_hWnd,
                                        m_d3dSettings.BehaviorFlags, &parameters, &m_pd3dDevice);
  if (FAILED(result)) return result;
  IDirect3DSurface9* backBuffer = nullptr;
  // GetBackBuffer adds a reference; if kept, it would hold the device alive past its own Release.
  // A failure here leaves the description as it was and still counts as success.
  if (SUCCEEDED(m_pd3dDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer))) {
    backBuffer->GetDesc(&m_d3dsdBackBuffer);
    backBuffer->Release();
  }
  return S_OK;
}

HRESULT D3DApp::Create(HINSTANCE instance) {
  if (FAILED(CreateTheWindow(instance)))
    return Fail(E_FAIL, "The application's window could not be created.");
  m_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
  if (m_pD3D == nullptr) return Fail(E_FAIL, "Direct3D 9 could not be initialised.");
  m_d3dEnumeration.Direct3D = m_pD3D;
  m_d3dEnumeration.DeviceTest = this;
  m_d3dEnumeration.Enumerate();
  if (!ChooseWindowedSettings())
    return Fail(D3DERR_NOTAVAILABLE, "No Direct3D device suits this application.");
  HRESULT result = CreateTheDevice();
  if (FAILED(result)) return Fail(result, "The Direct3D device could not be created.");
  // A failed init skips the restore and leaves both flags false; a failed restore leaves just
  // m_deviceObjectsInited set, so Cleanup3DEnvironment calls DeleteDeviceObjects without
  // InvalidateDeviceObjects.
  result = InitDeviceObjects();
  m_deviceObjectsInited = SUCCEEDED(result);
  if (SUCCEEDED(result)) result = RestoreDeviceObjects();
  m_deviceObjectsRestored = SUCCEEDED(result);
  if (FAILED(result)) return Fail(result, "The application's device objects could not be created.");
  return S_OK;
}

void D3DApp::Cleanup3DEnvironment() {
  // Undoes Create in reverse, the application's objects before the device. Cleared flags and
  // pointers make a second call, such as the destructor's, do nothing.
  if (m_deviceObjectsRestored) InvalidateDeviceObjects();
  if (m_deviceObjectsInited) DeleteDeviceObjects();
  m_deviceObjectsRestored = m_deviceObjectsInited = false;
  if (m_pd3dDevice != nullptr) m_pd3dDevice->Release();
  if (m_pD3D != nullptr) m_pD3D->Release();
  m_pd3dDevice = nullptr;
  m_pD3D = nullptr;
  m_d3dEnumeration.Direct3D = nullptr;
}

LRESULT D3DApp::MsgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_NCDESTROY is a window's last message; clearing the handle keeps the destructor from using
  // it again.
  if (message == WM_NCDESTROY && window == m_hWnd) m_hWnd = nullptr;
  return DefWindowProcA(window, message, wParam, lParam);
}
