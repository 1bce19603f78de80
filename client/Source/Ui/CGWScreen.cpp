#include "CGWScreen.h"

#include "CGWPopupMenu.h"
#include "CGWUIManager.h"
#include "CGameContextCl.h"

int CGWScreen::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  const CGameContextCl* pContext = GetGameContext();
  if (code != GWPMN_CHOSEN || a < CGWUIManager::kPickFirst || a >= CGWUIManager::kPickEnd ||
      pContext == nullptr || pContext->m_pUIManager == nullptr)
    return CGWBase::OnCommand(code, a, b, c, sender);
  pContext->m_pUIManager->OnActorPickCommand(static_cast<uint32_t>(a));
  return GW_RESULT_HANDLED;
}
