/*
 * Passes the server's window messages to the owning windows and reports back. Shop, bank and
 * creator messages go through WindowOf to an owner message, then SendWindowReply answers at once
 * with result 1. RecvWindowOpenReq works by window id instead and uses a select answer, sent only
 * on some of its paths.
 */
#include "RecvServiceWindows.h"

#include "CGameContextCl.h"
#include "CNetRequest.h"
#include "GsRecvCommon.h"
#include "NetRequestSenders.h"
#include "Ui/CGWBase.h"
#include "Ui/CGWUISystem.h"

#include <Net_LeBytes.h>
#include <Net_NetMessangerData.h>

using qvk::NGetLE32;

namespace {

// The default takes every type not listed, so a new service window needs its own case or it would
// close the creator.
ENetOwnerMsg WindowOf(uint16_t ushType) {
  switch (ushType) {
    case 214:
      return ENetOwnerMsg::ShopSetup;
    case 216:
      return ENetOwnerMsg::ShopClose;
    case 218:
      return ENetOwnerMsg::BankSetup;
    case 220:
      return ENetOwnerMsg::BankClose;
    case 398:
      return ENetOwnerMsg::CreatorSetup;
    default:
      return ENetOwnerMsg::CreatorClose;
  }
}

// The reply (type + 1, 36 bytes): the request's five session words and the result.
void SendWindowReply(const uint8_t* pMsg, uint32_t dwResult) {
  // The five words fill 12 to 31, the last one starting at 12 + 4 * 4 = 28, so the result lands at
  // 32 and the reply ends at 36. A request 214 is answered with 215.
  uint8_t buffer[36];
  CNetRequest reply =
      GsReplyTo(buffer, static_cast<uint16_t>(qvk::t_NNetMessangerData::GetType(pMsg) + 1), 36, pMsg);
  for (size_t i = 0; i < 5; ++i) reply.U32(12 + 4 * i, NGetLE32(pMsg + 12 + 4 * i));
  reply.U32(32, dwResult);
  GsSendReply(reply);
}

CGWBase* FindTopLevel(uint32_t dwWindowId) {
  CGameContextCl* pGame = GsGame();
  return pGame != nullptr && pGame->m_pUISystem != nullptr
             ? pGame->m_pUISystem->FindTopLevelByCtrlID(dwWindowId)
             : nullptr;
}

}  // namespace

void RecvServiceWindowOpen(const uint8_t* pMsg, size_t uSize) {
  GsToOwner(WindowOf(qvk::t_NNetMessangerData::GetType(pMsg)), pMsg, uSize);
  SendWindowReply(pMsg, 1);
}

void RecvServiceWindowClose(const uint8_t* pMsg, size_t uSize) {
  // A window this client does not have holds no open session: result 1.
  GsToOwner(WindowOf(qvk::t_NNetMessangerData::GetType(pMsg)), pMsg, uSize);
  SendWindowReply(pMsg, 1);
}

void RecvWindowOpenReq(const uint8_t* pMsg, size_t uSize) {
  const uint32_t dwWindowId = NGetLE32(pMsg + 12);
  CGWBase* pWindow = FindTopLevel(dwWindowId);
  // A missing window is answered with 0, whether the message asked to show or to hide it.
  if (pWindow == nullptr) {
    NetSendSelectAnswer(NGetLE32(pMsg + 20), NGetLE32(pMsg + 24), 0);
    return;
  }
  // Hiding sends no answer.
  if (pMsg[16] == 0) {
    pWindow->ShowWindow(GW_SW_HIDE);
    return;
  }
  // These three windows receive the message itself, and no answer is sent from here. Any other
  // window is answered with 0 first and then shown.
  switch (dwWindowId) {
    case 65:
      GsToOwner(ENetOwnerMsg::ElmRefineStart, pMsg, uSize);
      return;
    case 67:
      GsToOwner(ENetOwnerMsg::RefineStart, pMsg, uSize);
      return;
    case 74:
      GsToOwner(ENetOwnerMsg::RepairStart, pMsg, uSize);
      return;
    default:
      NetSendSelectAnswer(NGetLE32(pMsg + 20), NGetLE32(pMsg + 24), 0);
      pWindow->ShowWindow(GW_SW_NORMAL);
      return;
  }
}
