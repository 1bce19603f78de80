/*
 * Polls the chat clients from the task loop and does nothing on steps where no time has passed.
 */
#include "CTaskChatFrmCl.h"

#include "Chat/CChatDataCl.h"
#include "CGameContextCl.h"

void CTaskChatFrmCl::Exec(const qvk::t_NTaskFrameInfo& info) {
  if (info.m_uElapsedMs == 0) return;
  CGameContextCl* pContext = GetGameContext();
  if (pContext != nullptr && pContext->m_pChatData != nullptr) pContext->m_pChatData->PollChatClients();
}
