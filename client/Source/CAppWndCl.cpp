#include "CAppWndCl.h"

#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CZorvAppCl.h"
#include "ClientResourceIds.h"
#include "GameOptions.h"

#include <Bas_GNStr.h>
#include <DX9_CNDxGraphics.h>
#include <Gam_CNGameProperty.h>

namespace {

constexpr const char16_t* kCloseText = u"『ゾルヴィア』を終了します。\nよろしいですか？";
constexpr const char16_t* kCloseCaption = u"『ゾルヴィア』終了確認";

}  // namespace

bool CAppWndCl::Create(LPCSTR pszName, int iWidth, int iHeight) {
  return CNBaseAppWnd::Create(kClassStyle, pszName, IDC_ARROW, MAKEINTRESOURCEA(IDR_MAIN_ACCEL), kWindowStyle,
                              iWidth, iHeight, MAKEINTRESOURCEA(IDI_MAIN_LARGE),
                              MAKEINTRESOURCEA(IDI_MAIN_SMALL), nullptr, nullptr, true, true);
}

LRESULT CAppWndCl::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // The graphics object takes its share of every message first.
  if (g_pGameInterface != nullptr && g_pGameInterface->m_pGraphics != nullptr) {
    LRESULT result = 0;
    if (g_pGameInterface->m_pGraphics->HandleWindowMessage(m_hWnd, uMsg, wParam, lParam, &result))
      return result;
  }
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
      MessageBoxA(m_hWnd, qvk::NToString(kCloseText).c_str(), qvk::NToString(kCloseCaption).c_str(),
                  MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
    return 0;
  if (pApp != nullptr) pApp->m_bClosing = 1;
  return CNBaseAppWnd::WindowProc(WM_CLOSE, wParam, lParam);
}

LRESULT CAppWndCl::OnSetCursorMsg(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(lParam) != HTCLIENT) return CNBaseAppWnd::WindowProc(WM_SETCURSOR, wParam, lParam);
  // The game draws its own cursor once it runs, unless the options ask for the system's.
  const bool bHide = GetGameContext() != nullptr && g_pGameInterface->m_pGameOption != nullptr &&
                     g_pGameInterface->m_pGameOption->GetInt(kOptShowSysCursor) == 0;
  ::SetCursor(bHide ? nullptr : reinterpret_cast<HCURSOR>(GetClassLongPtrA(m_hWnd, GCLP_HCURSOR)));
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
