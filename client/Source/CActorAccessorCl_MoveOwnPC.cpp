/*
 * Runs one frame of the own actor's movement slot. Update settles the stance, then the carry
 * motion, which may override it, then undoes a timed-out move request, and only after that steps
 * the route or, for a standing actor, continues the route search. The helpers share the own
 * character data, which holds the outstanding requests, the state to go back to and the action
 * waiting for arrival; without it those parts are skipped. View, listener and shown gauges come
 * last, so they follow the position this frame ended on.
 */
#include "CActorAccessorCl_MoveOwnPC.h"

#include "ActorWalk.h"
#include "CActorAccessorCl_InputOwnPC.h"
#include "CActorCl.h"
#include "CActorListCl.h"
#include "CGameContextCl.h"
#include "CGameSoundCl.h"
#include "CMyCharaDataCl.h"
#include "CRouteMover.h"
#include "NetRequestSenders.h"
#include "OwnFieldView.h"
#include "SysMsgOutput.h"
#include "Ui/CGWUIManager.h"

#include <Sys_ExLogFile.h>
#include <Net_CNetMessanger.h>
#include <win32.h>

namespace {

constexpr int kMoveTimeOutChat = 14;
constexpr uint32_t kMoveTimeOutColour = 32;
constexpr uint32_t kMoveTimeOutMsg = 8310;

// Motion 33 stays, any other becomes standing.
int32_t StandOr33(int32_t nMotion) {
  return nMotion == 33 ? 33 : 1;
}

// The timed value runs down first: motion 69 ends with it.
void DownOrStance(CActorCl& own) {
  own.StepTimedValue(1.0f);
  if (own.IsDownOrSpent()) {
    // Motion 15 is what CarryMotion gives a carried actor; putting 7 over it here would change the
    // motion twice in a frame and clear its argument.
    if (own.m_nMotion != 7 && own.m_nMotion != 15) own.SetMotionClear(7);
    return;
  }
  TakeStanceOrStandUp(own);
  // IsDownOrSpent looks at gauge A only for a uid with its top bit set, so another actor can get
  // here with an empty gauge.
  if (own.GetStatus().m_nGaugeA <= 0)
    own.SetMotionClear(7);
  else if (own.m_nMotion == 7 || (own.m_nMotion == 69 && own.m_fTimedValue <= 0.0f))
    own.SetMotionClear(1);
}

void CarryMotion(CActorCl& own) {
  const bool bDown = own.IsDownOrSpent();
  const CActorListCl* pList = own.GetList();
  switch (own.GetCarryRole()) {
    case 0:
      // A carry motion left over after the carrying ended; StandOr33 turns 14 or 15 into 1.
      if (own.m_nMotion == 14 || own.m_nMotion == 15)
        own.SetMotionClear(bDown ? 7 : StandOr33(own.m_nMotion));
      break;
    case 1: {
      if (own.m_qwBattleId != 0) break;
      const CActorCl* pCarried = pList != nullptr ? pList->Find(own.m_qwCarried) : nullptr;
      const bool bBoth = pCarried != nullptr && own.m_fFade > 0.5f && pCarried->m_fFade > 0.5f;
      own.SetMotionClear(bBoth ? 14 : StandOr33(own.m_nMotion));
      break;
    }
    case 2: {
      if (own.m_qwBattleId != 0) break;
      const CActorCl* pCarrier = pList != nullptr ? pList->Find(own.m_qwCarrier) : nullptr;
      // Unlike the carrier's case, the partner's battle counts too: a carried actor drops motion
      // 15 while its carrier fights.
      const bool bBoth =
          pCarrier != nullptr && !pCarrier->IsInBattle() && own.m_fFade > 0.5f && pCarrier->m_fFade > 0.5f;
      own.SetMotionClear(bBoth ? 15 : bDown ? 7 : StandOr33(own.m_nMotion));
      break;
    }
    default:
      break;
  }
}

CMyCharaDataCl* OwnData() {
  CGameContextCl* pContext = GetGameContext();
  return pContext != nullptr ? pContext->m_pMyCharaData : nullptr;
}

// A move request the server never answered: the actor goes back to where
// the walk began.
void ReturnOnMoveTimeOut(CActorCl& own, CMyCharaDataCl& data) {
  const qvk::t_NNetMessageInfo* pRequest = data.m_MoveReq.GetPtr();
  if (pRequest == nullptr || pRequest->GetState() != qvk::NETMSG_STATE_FAILED) return;
  if (qvk::CNLogFile* pLog = qvk::NGetGlobalLog()) pLog->PrintfW(u"移動リクエストタイムアウト");
  data.CancelMoveReq();
  COwnMoveStateCl& back = data.m_MoveState;
  // With no saved walk only the request is cancelled; the actor stays put and no message is shown.
  if (back.m_byActive == 0) return;
  own.GetMover()->Stop();
  own.ClearTrails();
  own.SetCellPos(POINT{back.m_nCellX, back.m_nCellY});
  own.StopAndResync();
  // Forced, because SetDir otherwise ignores the call while state word bit 0x10000 is set.
  own.SetDir(static_cast<int32_t>(back.m_dwDirection), true);
  back.Reset();
  PutSysMsg(kMoveTimeOutChat, kMoveTimeOutColour, kMoveTimeOutMsg);
}

// The end of a walk: toward a checked character it asks for the check,
// once none is outstanding; else an action waiting for the walk is asked for.
void RequestOnArrival(CActorCl& own, CMyCharaDataCl& data) {
  // While an earlier check is outstanding the flag stays set and the waiting action, if there is
  // one, goes out instead.
  if (own.m_byCheckTarget != 0 && data.m_ActorCheckReq.GetPtr() == nullptr) {
    if (const CActorCl* pTarget = own.GetTargetActor()) {
      const uint32_t adwCell[2] = {static_cast<uint32_t>(pTarget->m_nCellX),
                                   static_cast<uint32_t>(pTarget->m_nCellY)};
      NetSendActorCheckReq(pTarget->m_qwUid, adwCell, &data.m_ActorCheckReq, 0, 0, data.m_byActorCheck);
    }
    own.m_byCheckTarget = 0;
    return;
  }
  COwnActionRecordCl& action = data.m_Action;
  if (!action.IsActive()) return;
  NetSendPlayerAction(action.m_qwTargetId, action.m_dwC, action.m_dwKind, action.m_dwD);
  action.Clear();
}

void CheckOwnChara() {
  CGameContextCl* pContext = GetGameContext();
  if (pContext != nullptr && pContext->m_pUIManager != nullptr) pContext->m_pUIManager->CheckOwnCharaChanged(false);
}

void ListenerFollows(const CActorCl& own) {
  CGameContextCl* pContext = GetGameContext();
  if (pContext != nullptr && pContext->m_pGameSound != nullptr)
    pContext->m_pGameSound->SetListenerPos(own.m_fWorldX, own.m_fWorldY);
}

}  // namespace

int32_t CActorAccessorCl_MoveOwnPC::Update(CActorCl* pActor, void*) {
  if (pActor == nullptr || pActor->m_byOwn == 0 || pActor->GetMover() == nullptr) return -1;
  CActorCl& own = *pActor;
  CMyCharaDataCl* pData = OwnData();
  CheckOwnChara();
  DownOrStance(own);
  own.UpdateStatusEffects();
  CarryMotion(own);
  if (pData != nullptr) ReturnOnMoveTimeOut(own, *pData);
  if (own.IsMoving()) {
    StepActorAlongRoute(own, true);
    // Tested again because the step above may have ended the walk; this frame alone sends the
    // arrival request.
    if (!own.IsMoving() && pData != nullptr) {
      if (!CActorAccessorCl_InputOwnPC::IsMotionHeld(*pData)) ChooseWalkMotion(own, true);
      RequestOnArrival(own, *pData);
    }
    RefreshAround(own, kMovingRefreshMs);
  } else {
    own.ContinueMoveSearch();
    RefreshAround(own, kIdleRefreshMs);
    const int32_t m = own.m_nMotion;
    if (m == 2 || m == 3 || m == 38 || (m == 22 && !own.IsInBattle())) ChooseWalkMotion(own, true);
  }
  if (pData != nullptr) FollowOwnActor(*pData, own);
  ListenerFollows(own);
  own.StepShownGauges();
  return 0;
}

void CActorAccessorCl_MoveOwnPC::RefreshAround(const CActorCl& own, uint32_t dwEveryMs) {
  const uint32_t dwNow = timeGetTime();
  // The unsigned difference survives the counter's wrap: from 4294967000 to 9704 is 10000 ms.
  // Walking and standing share one stamp, so an actor that starts to walk 12 s after the last
  // refresh asks at once.
  if (dwNow - m_dwLastRefresh < dwEveryMs) return;
  m_dwLastRefresh = dwNow;
  SendActorRefreshReq(own.m_qwUid, false);
}
