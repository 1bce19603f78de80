#include "CAppWndCl.h"

#include "CZorvAppCl.h"
#include "ClientResourceIds.h"

namespace {

// Code page 932.
constexpr const char* kCloseText =
    "\x81w\x83]\x83\x8B\x83\x94\x83"
    "B\x83"
    "A\x81x\x82\xF0\x8FI\x97\xB9\x82\xB5\x82\xDC\x82\xB7\x81"
    "B\n\x82\xE6\x82\xEB\x82\xB5\x82\xA2\x82\xC5\x82\xB7\x82\xA9\x81H";
constexpr const char* kCloseCaption =
    "\x81w\x83]\x83\x8B\x83\x94\x83"
    "B\x83"
    "A\x81x\x8FI\x97\xB9\x8Am\x94"
    "F";

}  // namespace

bool CAppWndCl::Create(LPCSTR pszName, int iWidth, int iHeight) {
  return CNBaseAppWnd::Create(kClassStyle, pszName, IDC_ARROW, MAKEINTRESOURCEA(IDR_MAIN_ACCEL), kWindowStyle,
                              iWidth, iHeight, MAKEINTRESOURCEA(IDI_MAIN_LARGE),
                              MAKEINTRESOURCEA(IDI_MAIN_SMALL), nullptr, nullptr, true, true);
}

LRESULT CAppWndCl::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_CLOSE:
      return OnCloseRequest(wParam, lParam);
    case WM_ERASEBKGND:
      return 1;
    case WM_SETCURSOR:
      return OnSetCursorMsg(wParam, lParam);
    case WM_GETMINMAXINFO:
      return OnGetMinMaxInfoMsg(lParam);
    case WM_SYSKEYUP:
      if (wParam == VK_MENU) return 0;  // a lone Alt opens no menu
      break;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_SIZE || (wParam & 0xFFF0) == SC_MAXIMIZE) return 0;
      CNBaseAppWnd::WindowProc(uMsg, wParam, lParam);
      return 0;
    case WM_MENUCHAR:
      return MAKELRESULT(0, 1);  // close the menu without a beep
  }
  return CNBaseAppWnd::WindowProc(uMsg, wParam, lParam);
}

LRESULT CAppWndCl::OnCloseRequest(WPARAM wParam, LPARAM lParam) {
  CZorvAppCl* pApp = GetZorvApp();
  if (pApp != nullptr && pApp->m_bConfirmClose &&
      MessageBoxA(m_hWnd, kCloseText, kCloseCaption, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
    return 0;
  if (pApp != nullptr) pApp->m_bClosing = 1;
  return CNBaseAppWnd::WindowProc(WM_CLOSE, wParam, lParam);
}

LRESULT CAppWndCl::OnSetCursorMsg(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(lParam) != HTCLIENT) return CNBaseAppWnd::WindowProc(WM_SETCURSOR, wParam, lParam);
  ::SetCursor(reinterpret_cast<HCURSOR>(GetClassLongPtrA(m_hWnd, GCLP_HCURSOR)));
  return 1;
}

LRESULT CAppWndCl::OnGetMinMaxInfoMsg(LPARAM lParam) {
  RECT rcMin{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRect(&rcMin, static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_STYLE)),
                   ::GetMenu(m_hWnd) != nullptr);
  auto* pInfo = reinterpret_cast<MINMAXINFO*>(lParam);
  pInfo->ptMinTrackSize = POINT{rcMin.right - rcMin.left, rcMin.bottom - rcMin.top};
  return 0;
}
