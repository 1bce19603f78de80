/*
 * Carries out what the server decides about the player's own actions: checks of an actor or place,
 * player actions and posture requests. A check opens a menu or starts a walk, and an allowed
 * action runs at once or is stored until a walk ends. The handlers share the own character's data,
 * which holds the pending check request, the stored action and the return-home state. Since actors
 * and floors can be gone when an answer arrives, they are looked up again by id for each message.
 */
#include "RecvPlayerAnswers.h"

#include "CActorCl.h"
#include "CCarryRequestCl.h"
#include "Chat/CChatRoomManagerCl.h"
#include "CFloorCl.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "CNetRequest.h"
#include "CRoutePath.h"
#include "GameModes.h"
#include "GsRecvCommon.h"
#include "NetRequestSenders.h"
#include "Ui/CGWUIManager.h"

#include <Net_LeBytes.h>
#include <win32.h>

using qvk::NGetLE32;
using qvk::NGetLE64;

namespace {

// Values of the word at 12 of a check answer. With any other kind the answer is stored and the
// request cancelled, but nothing is opened or walked.
enum : uint32_t { kCheckWalk = 1, kCheckMenu = 4 };
constexpr size_t kCheckKeep = 60;
// A negative code, so the result word has to be read as signed before it is compared.
constexpr int32_t kResultWalkFirst = -5;

// The signed cast matters: a stored FF FF FF FF becomes cell -1, not 4294967295.
POINT CellAt(const uint8_t* p) {
  return {static_cast<int32_t>(NGetLE32(p)), static_cast<int32_t>(NGetLE32(p + 4))};
}

// A walk to a cell; false when none starts (it stands there or no route leads there).
bool WalkTo(CActorCl& actor, POINT cell, bool bCheckTarget, bool bLimitRect) {
  const POINT here = actor.GetCellPos();
  // Returns false without calling MoveTo, so RecvPlayerActionRes clears the stored action instead
  // of waiting for a walk that will not end.
  if (here.x == cell.x && here.y == cell.y) return false;
  return actor.MoveTo(cell, bCheckTarget, false, bLimitRect) >= 0;
}

// The checked place is walked to only when the floor's route searchers find
// the way within one slice; a search still going on is given up.
bool RouteFound(uint32_t dwFloorId, POINT from, POINT to, bool bLimitRect) {
  CFloorCl* pFloor = GsFindFloor(dwFloorId);
  if (pFloor == nullptr) return false;
  CRoutePath path;
  const RouteSearchResult eResult =
      pFloor->m_RoutePool.Search(path, from, to, bLimitRect ? uint32_t{ROUTE_FLAG_LIMIT_RECT} : 0u);
  // A partial result means that the search is still going on. The path is local to this call, so
  // the search has to be released here before the path goes out of scope.
  if (eResult == ROUTE_PARTIAL) ReleaseRoutePath(&path, true);
  return eResult == ROUTE_OK;
}

// Runs the action named by the word at 40 on the target id at 32. Unknown actions do nothing.
void RunAction(const uint8_t* pMsg, CMyCharaDataCl& ownData) {
  const uint64_t qwTarget = NGetLE64(pMsg + 32);
  switch (NGetLE32(pMsg + 40)) {
    case 2:
    case 3:
      // Both the click and the held state are cleared, so neither can carry the walk on.
      ownData.m_dwWalkClick = 0;
      ownData.m_byWalkHeld = 0;
      return;
    case 6: {
      CGameContextCl* pGame = GsGame();
      CCarryRequestCl* pCarry = pGame != nullptr ? pGame->m_pCarryRequest : nullptr;
      // CanRequest is asked first, so no carry request goes out while the object does not allow
      // one.
      if (pCarry != nullptr && pCarry->CanRequest()) pCarry->SendRequest(qwTarget);
      return;
    }
    case 7:
      NetSendFollowReq(qwTarget, false);
      return;
    case 8:
      NetSendFriendOp3(qwTarget);
      return;
    case 10: {
      // The server asks the player to name a title for the character.
      const CActorCl* pNamed = GsLookup(qwTarget, NGetLE32(pMsg + 28));
      CGameContextCl* pGame = GsGame();
      // The id is handed over as its low and then its high half: 0x0000000200000001 gives 1 and 2.
      if (pNamed != nullptr && pGame != nullptr && pGame->m_pUIManager != nullptr)
        pGame->m_pUIManager->OpenTitleNameEdit(pNamed->GetNameString(), static_cast<uint32_t>(qwTarget),
                                               static_cast<uint32_t>(qwTarget >> 32));
      return;
    }
    case 12:
      // The room is joined through the actor's id, and only while that actor is found on the floor
      // at 28.
      if (GsLookup(qwTarget, NGetLE32(pMsg + 28)) != nullptr)
        if (CChatRoomManagerCl* pRooms = GetChatRoomManager()) pRooms->JoinActorRoom(qwTarget);
      return;
    default:
      return;
  }
}

}  // namespace

void RecvActorCheckRes(const uint8_t* pMsg, size_t uSize) {
  GsStoreAnswer(pMsg, uSize, kCheckKeep);
  CMyCharaDataCl* pOwnData = GsOwnCharaData();
  // Without a pending check nothing is opened or walked, so an answer that comes after a cancel
  // has no effect beyond the store above.
  if (pOwnData == nullptr || pOwnData->m_ActorCheckReq.GetPtr() == nullptr) return;
  const uint32_t dwFloor = NGetLE32(pMsg + 24);
  CActorCl* pActor = GsLookup(NGetLE64(pMsg + 16), dwFloor);
  if (pActor != nullptr) {
    pOwnData->m_byActorCheck = pMsg[56] != 0 ? 1 : 0;
    const uint32_t dwKind = NGetLE32(pMsg + 12);
    // The menu needs the target at 28 to be found on the actor's floor. A walk starts only while
    // no move request is pending and RouteFound has found a way to the cell at 36.
    if (dwKind == kCheckMenu && GsLookup(NGetLE64(pMsg + 28), dwFloor) != nullptr)
      GsToOwner(ENetOwnerMsg::OpenActorMenu, pMsg, uSize);
    else if (dwKind == kCheckWalk && pOwnData->m_MoveReq.GetPtr() == nullptr &&
             RouteFound(dwFloor, pActor->GetCellPos(), CellAt(pMsg + 36), pOwnData->m_abyDisplaySwitch[4] != 0))
      WalkTo(*pActor, CellAt(pMsg + 36), true, true);
  }
  // Also reached when the actor is gone, so the check does not stay pending.
  pOwnData->CancelActorCheckReq();
}

void RecvPlayerActionRes(const uint8_t* pMsg, size_t /*uSize*/) {
  CActorCl* pActor = GsLookup(NGetLE64(pMsg + 20), NGetLE32(pMsg + 28));
  CMyCharaDataCl* pOwnData = GsOwnCharaData();
  if (pActor == nullptr || pOwnData == nullptr) return;
  COwnActionRecordCl& action = pOwnData->m_Action;
  const auto nResult = static_cast<int32_t>(NGetLE32(pMsg + 16));
  if (nResult == kResultWalkFirst) {
    // The action runs when the walk ends.
    const POINT cell = CellAt(pMsg + 48);
    // The action is stored before the walk starts, so it is in place however soon the walk ends.
    // If no walk starts, it is cleared again.
    action.Set(NGetLE32(pMsg + 12), static_cast<uint32_t>(cell.x), static_cast<uint32_t>(cell.y),
               NGetLE32(pMsg + 40), NGetLE64(pMsg + 32), NGetLE32(pMsg + 44));
    if (!WalkTo(*pActor, cell, false, true)) action.Clear();
    return;
  }
  // Any result other than -5 discards an action stored earlier; only 0 then runs the new one.
  action.Clear();
  if (nResult == 0) RunAction(pMsg, *pOwnData);
}

void RecvPostureReq(const uint8_t* pMsg, size_t uSize) {
  CActorCl* pActor = GsFindActor(NGetLE64(pMsg + 16));
  // Only the player's own actor is laid down here, and one that is already down is left alone.
  if (pActor != nullptr && pActor->m_byOwn != 0 && !pActor->IsDown()) pActor->SetDown(true);
  CMyCharaDataCl* pOwnData = GsOwnCharaData();
  const uint32_t dwSequence = NGetLE32(pMsg + 12);
  // Only a higher sequence number changes the state: with 5 stored, 6 is taken, while a repeated 5
  // or a late 4 is skipped and just answered below.
  if (pOwnData != nullptr && dwSequence > pOwnData->m_dwPostureSequence) {
    const bool bOffer = pMsg[32] == 0;
    // An offer keeps its start time in milliseconds and the word at 28; a withdrawal sets both to
    // 0.
    pOwnData->m_adwReturnHome[0] = bOffer ? timeGetTime() : 0;
    pOwnData->m_adwReturnHome[1] = bOffer ? NGetLE32(pMsg + 28) : 0;
    pOwnData->m_byReturnHome = 0;
    pOwnData->m_dwPostureSequence = dwSequence;
    GsToOwner(bOffer ? ENetOwnerMsg::ReturnHomeShow : ENetOwnerMsg::ReturnHomeHide, pMsg, uSize);
    CGameContextCl* pGame = GsGame();
    // The offer may arrive in any mode, but it is enabled only in the main play mode.
    const bool bPlayMain = pGame != nullptr && GetCurrentMode(pGame->m_pTaskSys) == kModePlayMain;
    GsToOwner(bPlayMain ? ENetOwnerMsg::ReturnHomeEnable : ENetOwnerMsg::ReturnHomeDisable, pMsg,
                     uSize);
  }
  // The reply is sent even when the actor is unknown or the sequence is old. The id at 12 and the
  // word at 20 fill it exactly to 24 bytes.
  uint8_t buffer[24];
  CNetRequest reply = GsReplyTo(buffer, 204, sizeof buffer, pMsg);
  reply.U64(12, NGetLE64(pMsg + 16));
  reply.U32(20, NGetLE32(pMsg + 24));
  GsSendReply(reply);
}
