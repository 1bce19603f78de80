/*
 * Adds command sounds and a window menu to the base frame. OnNcContextMenu has the UI manager fill
 * the menu and opens it with this frame as target; the choice returns to OnCommand as
 * GWPMN_CHOSEN, where the manager is asked first and the base class gets what it declines.
 */
#include "CGWLayoutFrame.h"

#include "CGWMenu.h"
#include "CGWPopupMenu.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"

namespace {

constexpr uint32_t kWindowMenuFlags = 0x10000005;

CGWUIManager* UIManager() {
  CGameContextCl* context = GetGameContext();
  return context != nullptr ? context->m_pUIManager : nullptr;
}

}  // namespace

int CGWLayoutFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (CGWUISystem* ui = GetUISystem()) {
    if (code == 1) ui->PlayUISound7();
    if (code == 2) ui->PlayUISound0();
  }
  if (code == GWPMN_CHOSEN) {
    CGWUIManager* manager = UIManager();
    if (manager != nullptr && manager->OnWindowMenuCommand(static_cast<uint32_t>(a), 0))
      return GW_RESULT_HANDLED;
  }
  return CGWBaseFrame::OnCommand(code, a, b, c, sender);
}

int CGWLayoutFrame::OnNcContextMenu(uint32_t, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  CGWMenu menu;
  // Reports the request as handled even when no menu can be made.
  if (ui == nullptr || !menu.Create(ui)) return GW_RESULT_HANDLED;
  if (CGWUIManager* manager = UIManager()) manager->BuildWindowMenu(&menu);
  ui->TrackPopupMenu(ui->CreateContextPopup(), &menu, kWindowMenuFlags, x, y, 0, this);
  return GW_RESULT_HANDLED;
}
