/*
 * Puts windows away and brings them back: HideWindow records place and state before it posts the
 * close, and RestoreAll replays the records in order and then forgets them. Windows are looked up
 * by id each time, so one that has vanished meanwhile is skipped.
 */
#include "CUIToggleMan.h"

#include "CGWBase.h"
#include "CGWUISystem.h"

namespace {

void PostClose(CGWBase* pWnd) {
  pWnd->PostNotify(pWnd, 1, 0, 0, 0, nullptr);
}

}  // namespace

void CUIToggleMan::HideWindow(uint32_t dwWindowId) {
  CGWBase* pWnd = m_pUI != nullptr ? m_pUI->FindTopLevelByCtrlID(dwWindowId) : nullptr;
  if (pWnd == nullptr) return;
  const RECT& rc = pWnd->WindowRect();
  const uint32_t dwStyle = pWnd->GetStyle();
  // Visibility is tested first, so a hidden window counts as 0 even when it is also minimised.
  const uint32_t dwState = (dwStyle & GWS_VISIBLE) == 0 ? 0 : (dwStyle & GWS_MINIMIZED) != 0 ? 2 : 1;
  m_Records.push_back({dwWindowId, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, dwState});
  PostClose(pWnd);
}

void CUIToggleMan::RestoreAll() {
  for (const t_GWToggleData& record : m_Records) {
    CGWBase* pWnd = m_pUI != nullptr ? m_pUI->FindTopLevelByCtrlID(record.m_dwWindowId) : nullptr;
    if (pWnd == nullptr) continue;
    pWnd->SetWindowPos(record.m_nX, record.m_nY, record.m_nWidth, record.m_nHeight, 0);
    // A window that was hidden when recorded gets the close notice again instead of being shown.
    if (record.m_dwState == 0)
      PostClose(pWnd);
    else
      pWnd->ShowWindow(static_cast<int>(record.m_dwState));
  }
  m_Records.clear();
}
