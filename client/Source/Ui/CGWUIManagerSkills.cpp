/*
 * Shows, hides and refreshes the battle shortcut bar and gives typed access to it and to the skill
 * information window.
 */
#include "CGWBtlScutFrame.h"
#include "CGWSkillInfo.h"
#include "CGWUIManager.h"

namespace {

CGWBtlScutFrame* BattleBar(const CGWUIManager& manager) {
  return dynamic_cast<CGWBtlScutFrame*>(manager.GetPlayWindow(kWndBtlScut));
}

}  // namespace

void CGWUIManager::ShowBtlScutFrm(bool bShow) {
  ShowSlot(kWndBtlScut, bShow);
  // When hiding, bar stays null and the method ends below. When showing, the bar is brought up to
  // date even if it was already visible, and its chain info is set to an empty rectangle.
  CGWBtlScutFrame* bar = bShow ? BattleBar(*this) : nullptr;
  if (bar == nullptr) return;
  bar->UpdatePosition();
  bar->RefreshAutoState();
  bar->RefreshAutoMode();
  bar->RefreshAiCommand();
  bar->SetChainInfo(RECT{0, 0, 0, 0});
}

void CGWUIManager::RefreshBtlScutFrm() {
  if (CGWBtlScutFrame* bar = BattleBar(*this)) bar->RefreshAutoState();
}

void CGWUIManager::RefreshBtlScutItems() {
  if (CGWBtlScutFrame* bar = BattleBar(*this)) bar->RefreshAutoMode();
}

CGWBtlScutFrame* CGWUIManager::GetBtlScutFrm() const {
  return BattleBar(*this);
}

CGWSkillInfo* CGWUIManager::GetSkillInfoFrm() const {
  return dynamic_cast<CGWSkillInfo*>(GetPlayWindow(kWndSkillInfo));
}
