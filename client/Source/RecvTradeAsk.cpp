/*
 * Records another player's question for a trade or a growth transfer, opens its window and
 * acknowledges it. Both kinds take the same path, with the message type choosing the record, the
 * window and the answer. The ask id decides whether a question is new.
 */
#include "RecvTradeAsk.h"

#include "CMyCharaDataCl.h"
#include "CNetRequest.h"
#include "GsRecvCommon.h"
#include "SysMsgOutput.h"
#include "WireText.h"

#include <Net_LeBytes.h>
#include <Net_NetMessangerData.h>

using qvk::NGetLE32;
using qvk::NGetLE64;

namespace {

constexpr size_t kNameUnits = 32;

// 254 or 414: numbered by the engine, the four words at 12 to 27 of the ask.
void SendAskAnswer(const uint8_t* pMsg, uint16_t ushType) {
  uint8_t buffer[28];
  CNetRequest answer(buffer, ushType, sizeof buffer);
  for (size_t i = 0; i < 4; ++i) answer.U32(12 + 4 * i, NGetLE32(pMsg + 12 + 4 * i));
  GsSendReply(answer);
}

}  // namespace

void RecvTradeAsk(const uint8_t* pMsg, size_t uSize) {
  const uint32_t dwFloor = NGetLE32(pMsg + 20);
  // Without the actor named at 12 the question is dropped with no acknowledgement.
  if (GsLookup(NGetLE64(pMsg + 12), dwFloor) == nullptr) return;
  GsLookup(NGetLE64(pMsg + 28), dwFloor);
  const bool bTrade = qvk::t_NNetMessangerData::GetType(pMsg) == 253;
  CMyCharaDataCl* pOwnData = GsOwnCharaData();
  const uint32_t dwAskId = NGetLE32(pMsg + 24);
  if (pOwnData != nullptr) {
    CAskRecordCl& ask = bTrade ? pOwnData->m_TradeAsk : pOwnData->m_GrowthAsk;
    // A resent question skips the window and the chat line and is only acknowledged again. A new
    // id overwrites the record and also clears the walk state.
    if (ask.m_dwAskId != dwAskId) {
      const std::u16string asker = ReadWireText(pMsg + 36, kNameUnits);
      ask.Set(dwAskId, NGetLE32(pMsg + 28), NGetLE32(pMsg + 32), asker);
      pOwnData->m_dwWalkClick = 0;
      pOwnData->m_byWalkHeld = 0;
      GsToOwner(bTrade ? ENetOwnerMsg::TradeOpen : ENetOwnerMsg::GrowthTransferOpen, pMsg, uSize);
      PutSysMsg(14, 69, 1609, asker.c_str());
    }
  }
  SendAskAnswer(pMsg, bTrade ? 254 : 414);
}
