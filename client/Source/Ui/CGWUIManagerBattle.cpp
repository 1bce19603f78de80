// The battle's windows as the battle and the mode changes reach them: the
// enemy list (window 75) and the list of battle-status panels.
#include "CGWBtlEnemyListFrame.h"
#include "CGWUIManager.h"

// Finds the enemy list window and shows, toggles, remembers, restores or clears it, doing nothing
// while that window does not exist, and rebuilds or empties the status panels held in the manager.
CGWBtlEnemyListFrame* CGWUIManager::GetBtlEnemyListFrm() const {
  return static_cast<CGWBtlEnemyListFrame*>(GetPlayWindow(kWndBtlEnemyList));
}

void CGWUIManager::ShowBtlEnemyList(bool bToggle, bool bShow) {
  CGWBtlEnemyListFrame* pFrame = GetBtlEnemyListFrm();
  if (pFrame == nullptr) return;
  // A toggle overrides the caller's bShow with the opposite of the present state, and that result
  // also decides whether the target is synced.
  if (bToggle) bShow = (pFrame->GetStyle() & GWS_VISIBLE) == 0;
  ShowSlot(kWndBtlEnemyList, bShow);
  if (bShow) pFrame->SyncTarget();
}

void CGWUIManager::RememberBtlEnemyListShown() {
  if (CGWBtlEnemyListFrame* pFrame = GetBtlEnemyListFrm())
    pFrame->m_bySavedVisible = (pFrame->GetStyle() & GWS_VISIBLE) != 0 ? 1 : 0;
}

void CGWUIManager::RestoreBtlEnemyList() {
  if (CGWBtlEnemyListFrame* pFrame = GetBtlEnemyListFrm()) pFrame->RestoreVisibility();
}

void CGWUIManager::ClearBtlEnemyList() {
  if (CGWBtlEnemyListFrame* pFrame = GetBtlEnemyListFrm()) pFrame->Clear();
}

void CGWUIManager::RebuildBattleStatus() {
  // Rebuilding needs the UI system; clearing does not.
  if (m_pUISystem != nullptr) m_BattleStatus.Rebuild(m_pUISystem);
}

void CGWUIManager::ClearBattleStatus() {
  m_BattleStatus.DestroyAll();
}
