#include "CZorvAppCl.h"

#include "CAppWndCl.h"
#include "ClientResourceIds.h"
#include "ClientResources.h"
#include "Sys_CustomAssert.h"

#include <new>

namespace {

// Code page 932.
constexpr const char* kCaptionException = "\x97\xE1\x8AO";
constexpr const char* kCaptionError = "\x83G\x83\x89\x81[";
constexpr const char* kWindowAllocFailed =
    "\x83"
    "A\x83v\x83\x8A\x83P\x81[\x83V\x83\x87\x83\x93\x83"
    "E\x83"
    "B\x83\x93\x83h\x83"
    "E\x8Am\x95\xDB\x82\xC5\x97\xE1\x8AO\x94\xAD\x90\xB6";
constexpr const char* kWindowCreateFailed =
    "\x83"
    "A\x83v\x83\x8A\x83P\x81[\x83V\x83\x87\x83\x93\x83"
    "E\x83"
    "B\x83\x93\x83h\x83"
    "E\x90\xB6\x90\xAC\x82\xC9\x8E\xB8\x94s\x82\xB5\x82\xDC\x82\xB5\x82\xBD";

// Assertions stay silent: no box, no debugger output, no clipboard.
constexpr uint32_t kAssertOptions = 11;

bool Fail(const char* text, const char* caption) {
  MessageBoxA(nullptr, text, caption, MB_ICONEXCLAMATION);
  return false;
}

}  // namespace

CZorvAppCl* GetZorvApp() {
  return static_cast<CZorvAppCl*>(qvk::CNBaseApp::ms_pInstApp);
}

bool CZorvAppCl::InitInstance(HINSTANCE hInstance, int nCmdShow, LPSTR pszCmdLine) {
  // The program's resources live in its module, as a resource section would.
  layer::RegisterResources(hInstance, &ClientResources());
  if (!CNBaseApp::InitInstance(hInstance, nCmdShow, pszCmdLine)) return false;
  LoadStringA(hInstance, IDS_APP_CLASSNAME, m_szClassName, sizeof(m_szClassName));
  qvk::NSetAssertOptions(kAssertOptions);

  RECT rcWindow{0, 0, CAppWndCl::kClientWidth, CAppWndCl::kClientHeight};
  AdjustWindowRect(&rcWindow, CAppWndCl::kWindowStyle, FALSE);
  qvk::CNBaseWnd::m_hInst = hInstance;
  qvk::CNBaseWnd::m_nCmdShow = nCmdShow;

  CAppWndCl* pWnd = new (std::nothrow) CAppWndCl;
  if (pWnd == nullptr) return Fail(kWindowAllocFailed, kCaptionException);
  m_pMainWnd = pWnd;
  if (!pWnd->Create(m_szClassName, rcWindow.right - rcWindow.left, rcWindow.bottom - rcWindow.top)) {
    delete m_pMainWnd;
    m_pMainWnd = nullptr;
    return Fail(kWindowCreateFailed, kCaptionError);
  }
  SetForegroundWindow(m_pMainWnd->m_hWnd);
  return true;
}
