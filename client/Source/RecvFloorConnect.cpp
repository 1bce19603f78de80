/*
 * Moves the own character between zones by stepping one state word in the own character data, and
 * stores the answers of the connect sequence. RecvZoneChangeBegin accepts only the idle state and
 * sets it to begun; RecvZoneChangeReq accepts only begun, so the two must arrive in that order.
 * Both also want the own actor to match the message's id and floor, and drop the message
 * otherwise. Once past its checks, the request is answered whatever its outcome.
 */
#include "RecvFloorConnect.h"

#include "ActorReconcile.h"
#include "CActorCl.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "CNetRequest.h"
#include "CPlaySessionCl.h"
#include "GameNetHandlers.h"
#include "GsRecvCommon.h"
#include "NetRequestSenders.h"
#include "SysMsgOutput.h"

#include <Net_CNetMessanger.h>
#include <Net_LeBytes.h>

using qvk::NGetLE16;
using qvk::NGetLE32;
using qvk::NGetLE64;

namespace {

enum : uint32_t { kZoneIdle = 0, kZoneBegun = 1, kZoneElsewhere = 2, kZoneCancelled = 3 };

// The own actor when it has the id and stands on the floor the message names.
CActorCl* OwnActorNamed(uint64_t qwId, uint32_t dwFloorId) {
  CActorCl* pOwn = GsOwnActor();
  return pOwn != nullptr && pOwn->m_qwUid == qwId && pOwn->m_dwFloorId == dwFloorId ? pOwn : nullptr;
}

// Coordinates are signed 16-bit, so 0xFFFF reads as -1 and not as 65535.
POINT Cell(const uint8_t* p) {
  return {static_cast<int16_t>(NGetLE16(p)), static_cast<int16_t>(NGetLE16(p + 2))};
}

void SendZoneChangeRes(const uint8_t* pMsg) {
  uint8_t buffer[36];
  CNetRequest reply = GsReplyTo(buffer, 56, sizeof buffer, pMsg);
  // Echoes the six 32-bit words at 24 to 47 of the request into 12 to 35 of the reply, which fills
  // the 36-byte buffer exactly: the last word goes to 12 + 4 * 5 = 32.
  for (size_t i = 0; i < 6; ++i) reply.U32(12 + 4 * i, NGetLE32(pMsg + 24 + 4 * i));
  GsSendReply(reply);
}

}  // namespace

void RecvFloorConnectRes(const uint8_t* pMsg, size_t uSize) {
  CMyCharaDataCl* pOwnData = GsOwnCharaData();
  if (pOwnData == nullptr) return;
  const qvk::t_NNetMessageInfo* pWaiting = pOwnData->m_FloorConnectReq.GetPtr();
  // Taken only while a request waits with no answer stored, so a second answer to the same request
  // changes nothing.
  if (pWaiting == nullptr || !pWaiting->m_Answer.empty()) return;
  GsStoreAnswer(pMsg, uSize, NGetLE32(pMsg + 12));
}

void RecvZoneChangeBegin(const uint8_t* pMsg, size_t /*uSize*/) {
  CActorCl* pOwn = OwnActorNamed(NGetLE64(pMsg + 20), NGetLE32(pMsg + 28));
  CMyCharaDataCl* pOwnData = GsOwnCharaData();
  if (pOwn == nullptr || pOwnData == nullptr || pOwnData->m_dwZoneChange != kZoneIdle) return;
  pOwnData->m_dwZoneChange = kZoneBegun;
  CatchUpActorToCell(pOwn, pOwn, true, Cell(pMsg + 32), std::nullopt, std::nullopt);
  pOwnData->m_dwWalkClick = 0;
  pOwnData->m_byWalkHeld = 0;
  if (pMsg[36] == 1) PutSysMsg(14, 55, 1600);
  if (CActorCl* pOther = GsFindActor(NGetLE64(pMsg + 40)))
    pOther->SetMotionArg(static_cast<int16_t>(NGetLE16(pMsg + 48)), NGetLE16(pMsg + 50), false);
}

void RecvZoneChangeReq(const uint8_t* pMsg, size_t /*uSize*/) {
  CMyCharaDataCl* pOwnData = GsOwnCharaData();
  CGameContextCl* pGame = GsGame();
  const uint32_t dwOwnFloor = NGetLE32(pMsg + 32);
  CActorCl* pOwn = OwnActorNamed(NGetLE64(pMsg + 24), dwOwnFloor);
  if (pOwnData == nullptr || pOwnData->m_dwZoneChange != kZoneBegun || pOwn == nullptr) return;
  CPlaySessionCl* pSession = pGame->m_pPlaySession;
  const uint32_t dwFloor = NGetLE32(pMsg + 40);
  const uint32_t dwKey = NGetLE32(pMsg + 44);
  const auto shZone = static_cast<int16_t>(NGetLE16(pMsg + 58));
  bool bMoved = false;
  if (NGetLE16(pMsg + 20) != 0) {
    if (pSession != nullptr) pSession->ClearFloorCheck();
    pOwnData->m_dwZoneChange = kZoneCancelled;
  } else if (pOwn->m_oZone == shZone) {
    // the change leads nowhere new
  } else if (dwFloor == dwOwnFloor && NGetLE16(pMsg + 56) == 1) {
    // A failed floor check leaves the state begun, and the answer below still goes out. On success
    // the state returns to idle, so that a later begin message is accepted again.
    if (pSession != nullptr && pSession->CheckFloorPair(dwFloor, dwKey)) {
      pOwnData->m_dwZoneChange = kZoneIdle;
      pSession->CommitFloor();
      CatchUpActorToCell(pOwn, pOwn, true, Cell(pMsg + 48), static_cast<int32_t>(NGetLE32(pMsg + 52)),
                         std::nullopt);
      pOwn->m_oZone = shZone;
      bMoved = true;
    }
  } else if (pSession != nullptr && pSession->CheckFloorPair(dwFloor, dwKey)) {
    // A begin message is dropped while this state lasts, as it is not idle.
    pOwnData->m_dwZoneChange = kZoneElsewhere;
  }
  SendZoneChangeRes(pMsg);
  if (!bMoved) return;
  SendActorRefreshReq(pOwn->m_qwUid, true);
  CenterViewOnActor(*pOwn);
}

void RecvFirstDataRes(const uint8_t* pMsg, size_t uSize) {
  if (GsStoreAnswer(pMsg, uSize, NGetLE32(pMsg + 12))) RecvFirstData(pMsg, uSize);
}
