/*
 * Ends a trade or growth transfer on the client. ExchangeOf picks a descriptor by message type,
 * and through it one code path serves both ask records and their windows. RecvTradeState prints
 * the outcome from the record, clears it and closes the window, so it depends on the record still
 * being filled from the question. RecvTradeClose compares ids and forwards the message, leaving
 * the record alone.
 */
#include "RecvTradeOutcome.h"

#include "CActorCl.h"
#include "CChunkRun.h"
#include "CMyCharaDataCl.h"
#include "GsRecvCommon.h"
#include "SysMsgOutput.h"
#include "WireText.h"
#include "t_ChunkDataHead.h"

#include <Net_LeBytes.h>
#include <Net_NetMessangerData.h>

using qvk::NGetLE16;
using qvk::NGetLE32;
using qvk::NGetLE64;

namespace {

constexpr int kChatSystem = 14;
constexpr size_t kItemNameAt = 28;

// What differs between the two exchanges.
struct t_Exchange {
  bool bTrade;
  // A pointer to member, so the descriptors can be constants and the record is picked once the own
  // character data is known.
  CAskRecordCl CMyCharaDataCl::*pAsk;
  ENetOwnerMsg eClose;
  ENetOwnerMsg eCloseFrame;
};

constexpr t_Exchange kTrade{true, &CMyCharaDataCl::m_TradeAsk, ENetOwnerMsg::TradeClose,
                            ENetOwnerMsg::TradeContents};
constexpr t_Exchange kGrowth{false, &CMyCharaDataCl::m_GrowthAsk, ENetOwnerMsg::GrowthTransferClose,
                             ENetOwnerMsg::GrowthTransferOffer};

const t_Exchange& ExchangeOf(const uint8_t* pMsg) {
  const uint16_t ushType = qvk::t_NNetMessangerData::GetType(pMsg);
  // 255 and 257 are the trade's outcome and close; all other types count as growth.
  return ushType == 255 || ushType == 257 ? kTrade : kGrowth;
}

// The chat line of one exchange record; true when it counts as the own character's.
bool PutExchangeLine(const uint8_t* r, size_t uRecord, uint64_t qwOwn, const std::u16string& partner) {
  const bool bGiver = NGetLE64(r + 4) == qwOwn;
  const bool bReceiver = NGetLE64(r + 12) == qwOwn;
  // A record 166 carries an amount at 20 where the item records carry a count, two flag bytes and,
  // from 28, the name.
  if (t_ChunkDataHead::GetId(r) == 166) {
    const uint32_t dwAmount = NGetLE32(r + 20);
    if (bGiver)
      PutSysMsg(kChatSystem, 73, 1613, partner.c_str(), dwAmount);
    else if (bReceiver)
      PutSysMsg(kChatSystem, 72, 1614, partner.c_str(), dwAmount);
    return bGiver || bReceiver;
  }
  const int nCount = static_cast<int16_t>(NGetLE16(r + 20));
  const std::u16string item = ReadWireText(r + kItemNameAt, (uRecord - kItemNameAt) / 2);
  // With this byte set the line is printed whoever the giver is, but the record counts as own only
  // for the giver.
  if (r[23] != 0) {
    PutSysMsg(kChatSystem, 4, 8405, item.c_str(), nCount);
    return bGiver;
  }
  // The byte at 22 matters for the giver alone; the receiver gets the ordinary line either way.
  if (r[22] != 0 && bGiver)
    PutSysMsg(kChatSystem, 74, 1610, item.c_str(), nCount);
  else if (bGiver)
    PutSysMsg(kChatSystem, 71, 1611, partner.c_str(), item.c_str(), nCount);
  else if (bReceiver)
    PutSysMsg(kChatSystem, 70, 1612, partner.c_str(), item.c_str(), nCount);
  return bGiver || bReceiver;
}

// The lines of a completed exchange; the count of those about the own character.
int PutExchangeLines(const uint8_t* pMsg, size_t uSize, bool bTrade, uint64_t qwOwn, const CAskRecordCl& ask) {
  // The records start at 44, so a length of 44 or less means there are none to walk.
  if (NGetLE32(pMsg + 12) <= 44) return 0;
  int nOwn = 0;
  CChunkRun run(pMsg, uSize, 44, "RecvTradeState", __LINE__);
  while (const uint8_t* r = run.Next()) {
    const uint16_t ushId = t_ChunkDataHead::GetId(r);
    // A trade takes ids 166 and 167, a growth transfer 207; other records in the run are passed
    // over without counting.
    const bool bOfKind = bTrade ? ushId == 166 || ushId == 167 : ushId == 207;
    if (bOfKind && PutExchangeLine(r, t_ChunkDataHead::GetSize(r), qwOwn, ask.m_Name)) ++nOwn;
  }
  return nOwn;
}

void PutEndLines(const uint8_t* pMsg, uint32_t dwState, bool bTrade, const CActorCl& own, const CAskRecordCl& ask) {
  const uint64_t qwParty = NGetLE64(pMsg + 36);
  // The name comes from the own actor or the ask record, whichever matches the party. For anyone
  // else it stays empty, and the line is still printed.
  const std::u16string name = qwParty == own.m_qwUid ? own.GetNameString()
                              : qwParty == ask.m_qwActorId ? ask.m_Name
                                                           : std::u16string();
  const bool bLeft = dwState == 7 || dwState == 8;
  const bool bBroken = dwState == 9 || dwState == 10;
  // A trade words states 7 and 8 differently from 9 and 10. A growth transfer names the party only
  // for 7 and 8, using the line a trade uses for 9 and 10. The cancel line follows in every case.
  if (bTrade && (bLeft || bBroken))
    PutSysMsg(kChatSystem, 4, bLeft ? 8407 : 8406, name.c_str());
  else if (!bTrade && bLeft)
    PutSysMsg(kChatSystem, 4, 8406, name.c_str());
  if (bTrade)
    PutSysMsg(kChatSystem, 74, 1617);
  else
    PutSysMsgF(kChatSystem, 4, u"グロウ譲渡はキャンセルされました");
}

}  // namespace

size_t TradeRecordMinSize(uint16_t ushId) {
  // 24 is the amount at 20 plus its four bytes. Item records need everything before the name,
  // which may itself be empty.
  switch (ushId) {
    case 166:
      return 24;
    case 167:
    case 207:
      return kItemNameAt;
    default:
      return 0;
  }
}

void RecvTradeState(const uint8_t* pMsg, size_t uSize) {
  const uint64_t qwOwn = NGetLE64(pMsg + 16);
  CActorCl* pOwn = GsLookup(qwOwn, NGetLE32(pMsg + 24));
  CMyCharaDataCl* pOwnData = GsOwnCharaData();
  if (pOwn == nullptr || pOwnData == nullptr) return;
  const t_Exchange& exchange = ExchangeOf(pMsg);
  CAskRecordCl& ask = pOwnData->*exchange.pAsk;
  // An ask id of 0 means no open question. As the record is cleared below, a repeated outcome ends
  // here and prints nothing twice.
  if (ask.m_dwAskId == 0) return;
  const uint32_t dwState = NGetLE32(pMsg + 32);
  if (dwState == 6) {
    // A completed exchange with no record about the own character gets a line saying so.
    if (PutExchangeLines(pMsg, uSize, exchange.bTrade, qwOwn, ask) == 0) {
      if (exchange.bTrade)
        PutSysMsg(kChatSystem, 74, 1615);
      else
        PutSysMsgF(kChatSystem, 4, u"グロウ譲渡するものがありませんでした");
    }
  } else if (dwState == 3 && ask.m_qwActorId != qwOwn) {
    if (exchange.bTrade)
      PutSysMsg(kChatSystem, 74, 1616);
    else
      PutSysMsgF(kChatSystem, 4, u"グロウ譲渡をキャンセルしました");
  } else {
    PutEndLines(pMsg, dwState, exchange.bTrade, *pOwn, ask);
  }
  // Cleared only after the lines, which still read the partner's name and id from the record.
  ask.Clear();
  GsToOwner(exchange.eClose, pMsg, uSize);
}

void RecvTradeClose(const uint8_t* pMsg, size_t uSize) {
  CMyCharaDataCl* pOwnData = GsOwnCharaData();
  const t_Exchange& exchange = ExchangeOf(pMsg);
  if (pOwnData == nullptr) return;
  const uint32_t dwAskId = (pOwnData->*exchange.pAsk).m_dwAskId;
  // A close naming an older question must not touch the window of the current one. The zero test
  // keeps an empty record from matching a message whose id is 0.
  if (dwAskId != 0 && dwAskId == NGetLE32(pMsg + 16))
    GsToOwner(exchange.eCloseFrame, pMsg, uSize);
}
