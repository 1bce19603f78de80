/*
 * Passes the game server's chat messages to the chat data, which is looked up for each message;
 * without a game context or chat data they are dropped.
 */
#include "RecvChatLines.h"

#include "CChatDataCl.h"
#include "CGameContextCl.h"
#include "GsRecvCommon.h"

namespace {

CChatDataCl* ChatData() {
  CGameContextCl* pContext = GsGame();
  return pContext != nullptr ? pContext->m_pChatData : nullptr;
}

}  // namespace

void RecvChatLine(const uint8_t* pMsg, size_t uSize) {
  if (CChatDataCl* pChat = ChatData()) pChat->OnChatLine(pMsg, uSize);
}

void RecvChatRefused(const uint8_t* pMsg, size_t uSize) {
  if (CChatDataCl* pChat = ChatData()) pChat->OnChatRefused(pMsg, uSize);
}
