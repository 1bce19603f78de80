/*
 * Reaches the chat filter, the chat windows and the player options through the game context,
 * checking each step for null. Nothing is cached, so callers get what the context holds at that
 * moment and must expect null from the Current functions.
 */
#include "ChatFilterLinks.h"

#include "Chat/CChatDataCl.h"
#include "Chat/CChatTypeFilter.h"
#include "CGWUIManager.h"
#include "CGameContextCl.h"
#include "Chat/FaceChatOptions.h"

#include <Gam_CNGameProperty.h>

CChatTypeFilter* CurrentChatFilter() {
  const CGameContextCl* context = GetGameContext();
  return context != nullptr && context->m_pChatData != nullptr ? context->m_pChatData->GetFilter() : nullptr;
}

CGWChatWndManager* CurrentChatWndManager() {
  const CGameContextCl* context = GetGameContext();
  return context != nullptr && context->m_pUIManager != nullptr ? context->m_pUIManager->GetChatManager() : nullptr;
}

qvk::CNGameProperty* CurrentPlayerOptions() {
  const CGameContextCl* context = GetGameContext();
  return context != nullptr ? context->m_pPlayerOption : nullptr;
}

// The filter changes before the refill so that the window is rebuilt with the new setting. The two
// steps are checked separately: without a filter the window is still refilled.
void SetChatFilterHidden(uint32_t dwWindow, uint32_t dwCategory, uint32_t dwValue) {
  if (CChatTypeFilter* filter = CurrentChatFilter()) filter->SetHidden(dwWindow, dwCategory, dwValue, true);
  const CGameContextCl* context = GetGameContext();
  if (context != nullptr && context->m_pUIManager != nullptr)
    context->m_pUIManager->RefillChatWindow(static_cast<int>(dwWindow));
}

int GetChatWndOption(uint32_t dwWindow, uint32_t dwOption) {
  const qvk::CNGameProperty* options = CurrentPlayerOptions();
  // Missing options also read as 0, which a caller cannot tell from a stored 0. The setter
  // resolves the id in the same way, so both reach the same entry.
  return options != nullptr ? options->GetInt(int32_t(ResolveFaceChatOptionId(dwWindow, dwOption))) : 0;
}

void SetChatWndOption(uint32_t dwWindow, uint32_t dwOption, int nValue) {
  if (qvk::CNGameProperty* options = CurrentPlayerOptions())
    options->SetInt(int32_t(ResolveFaceChatOptionId(dwWindow, dwOption)), nValue);
}
