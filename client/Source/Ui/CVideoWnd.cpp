/*
 * Hosts the movie's picture in a child window and passes its events to the holder, which opens,
 * fits and ends the playback. Messages go to the player's video window first, then to the holder,
 * then to the base class.
 */
#include "CVideoWnd.h"

#include "CVideoWindowMsgCallback.h"

#include <DX9_CNDsWmvPlayer.h>

bool CVideoWnd::Create(HWND hWndParent) {
  if (!RegisterClassByName("VideoChild", CS_VREDRAW | CS_HREDRAW | CS_OWNDC, LoadCursorA(nullptr, IDC_ARROW),
                           static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), nullptr, nullptr, nullptr))
    return false;
  RECT rc{};
  GetClientRect(hWndParent, &rc);
  return CNBaseWnd::Create("VideoChild", "NONE", kStyle, 0, 0, rc.right - rc.left, rc.bottom - rc.top,
                           hWndParent, nullptr, kControlId, nullptr);
}

LRESULT CVideoWnd::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  qvk::CNDsWmvPlayer* pPlayer = m_pHolder != nullptr ? m_pHolder->GetPlayer() : nullptr;
  if (pPlayer != nullptr && pPlayer->m_pVideoWindow != nullptr) {
    OAHWND owner = 0;
    // DirectShow expects the owner window to forward its messages to the video window; the
    // comparison makes sure that this window is the owner.
    if (SUCCEEDED(pPlayer->m_pVideoWindow->get_Owner(&owner)) && owner == reinterpret_cast<OAHWND>(m_hWnd))
      pPlayer->m_pVideoWindow->NotifyOwnerMessage(owner, static_cast<LONG>(uMsg), wParam, lParam);
  }
  if (m_pHolder != nullptr) {
    switch (uMsg) {
      case CVideoWindowMsgCallback::kNotifyMsg:
        m_pHolder->OpenAndRun();
        return 0;
      case WM_CREATE:
        m_pHolder->OpenAndRun();
        break;
      case WM_DESTROY:
        m_pHolder->OnVideoWndDestroy();
        // Messages still arrive after WM_DESTROY, such as WM_NCDESTROY, and must no longer reach
        // the holder.
        m_pHolder = nullptr;
        break;
      case WM_SIZE:
        m_pHolder->FitVideo();
        break;
      default:
        break;
    }
  }
  return CNBaseWnd::WindowProc(uMsg, wParam, lParam);
}
