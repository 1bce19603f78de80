/*
 * Sorts the commands reaching the root window by code and then by the id in a: invitation answers
 * first, then menu choices by id range; the rest goes to the base class.
 */
#include "CGWScreen.h"

#include "CGWModelessMsgBox.h"
#include "CGWPopupMenu.h"
#include "CGWUIManager.h"
#include "CGameContextCl.h"
#include "CInvitationList.h"

int CGWScreen::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  const CGameContextCl* pContext = GetGameContext();
  if (code == GWN_MSGBOX_ANSWER && a == CGWUIManager::kInvitationBoxId && pContext != nullptr &&
      pContext->m_pInvitations != nullptr && sender != nullptr) {
    // Yes (1) accepts; No and the close box decline.
    const auto dwId = static_cast<uint32_t>(static_cast<CGWModelessMsgBox*>(sender)->m_qwUserTag);
    pContext->m_pInvitations->Answer(dwId, b == 1 ? 0 : -1);
    return GW_RESULT_HANDLED;
  }
  CGWUIManager* pManager = pContext != nullptr ? pContext->m_pUIManager : nullptr;
  if (code != GWPMN_CHOSEN || pManager == nullptr) return CGWBase::OnCommand(code, a, b, c, sender);
  // kActorMenuLast is itself a command, while kPickEnd lies one past the last pick.
  if (a >= CGWUIManager::kActorMenuCancel && a <= CGWUIManager::kActorMenuLast)
    pManager->ExecActorMenuCommand(static_cast<uint32_t>(a));
  else if (a >= CGWUIManager::kPickFirst && a < CGWUIManager::kPickEnd)
    pManager->OnActorPickCommand(static_cast<uint32_t>(a));
  else
    return CGWBase::OnCommand(code, a, b, c, sender);
  return GW_RESULT_HANDLED;
}
