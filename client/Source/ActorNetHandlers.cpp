/*
 * Applies the game server's actor messages to the actors held by the manager. An appearance builds
 * an actor through CreateActorCl, while its leave and hide forms go to local helpers. Messages
 * about ids, flags, vanishing, status and positions look the actor up with a request, so an
 * unknown uid can be queued for later. Move answers look only in the manager and settle the
 * pending request kept in the own character's data.
 */
#include "ActorNetHandlers.h"

#include "ActorCreate.h"
#include "ActorReconcile.h"
#include "ActorRecord.h"
#include "ActorStateRecords.h"
#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CChunkRun.h"
#include "CGameContextCl.h"
#include "CGameNetClToGs.h"
#include "CMyCharaDataCl.h"
#include "CNetContextCl.h"
#include "CRouteMover.h"
#include "GsRecvCommon.h"
#include "t_ChunkDataHead.h"

#include <NF1_CNetClToGs1.h>
#include <Net_LeBytes.h>
#include <win32.h>

namespace {

constexpr const char* kSource = "ActorNetHandlers";
// Only actors of a kind with bit 1 play the vanish, in this motion.
constexpr uint32_t kVanishingKind = 2;
constexpr int32_t kVanishMotion = 37;
constexpr uint32_t kVanishStopEffect = 1502100;  // its in-battle effect
constexpr uint32_t kVanishEffect = 1501800;
// Forms of 59 other than an appearance.
constexpr int16_t kFormLeave = -97;
constexpr int16_t kFormHide = -96;

CActorManagerCl* Manager() {
  CGameContextCl* pContext = GetGameContext();
  return pContext != nullptr ? pContext->m_pActorManager : nullptr;
}

CGameNetClToGs* ReceiveContext() {
  CNetContextCl* pNet = GetNetContext();
  return pNet != nullptr ? pNet->m_pGameNet : nullptr;
}

CActorCl* FindOrRequest(uint64_t qwUid, uint32_t dwFloorId) {
  return FindActorOrRequestCl(qwUid, dwFloorId, true);
}

// The menu closes even for an unknown uid. The own actor and one already being removed are left
// alone. In battle mode an actor other than the own actor's battle partner goes at once; the
// partner, and everyone outside battle, gets a delayed removal. Without an own actor the delayed
// way is taken too.
void Leave(CActorManagerCl& manager, uint64_t qwUid) {
  CloseActorMenuCl(qwUid);
  CActorCl* pActor = manager.Find(qwUid);
  if (pActor == nullptr || pActor->m_byOwn != 0 || pActor->m_nRemoveCount != 0) return;
  const CActorCl* pOwn = manager.GetOwnActor();
  if (IsBattleMode() && pOwn != nullptr && qwUid != pOwn->m_qwBattlePartner)
    RemoveActorCl(qwUid, pActor, 0);
  else
    pActor->StartRemoval(60, true);
}

// Unlike Leave, this keeps the actor in the manager. The fade starts from its present value, so
// hiding an actor that is still fading in does not make it jump to full first.
void Hide(CActorManagerCl& manager, uint64_t qwUid) {
  CActorCl* pActor = manager.Find(qwUid);
  if (pActor == nullptr) return;
  CloseActorMenuCl(qwUid);
  pActor->m_dwDispFlags |= CActorCl::DISP_DISTANCE_HIDDEN;
  pActor->SetFade(pActor->m_fFade, 0.0f, 1.0f / 120.0f);
  pActor->SetAskedTime(4, timeGetTime());
}

}  // namespace

// Takes no size, so the caller must have at least 18 bytes. The form is signed: the bytes 9F FF
// read as 0xFF9F, which is -97.
bool IsActorLeaveOrHide(const uint8_t* pMsg) {
  const int16_t shForm = static_cast<int16_t>(qvk::NGetLE16(pMsg + 16));
  return shForm == kFormLeave || shForm == kFormHide;
}

void RecvActorAppear(const uint8_t* pMsg, size_t uSize) {
  CActorManagerCl* pManager = Manager();
  const ActorRecord msg(pMsg, uSize);
  // The floor id at 28 is the last fixed field, so this one check covers the form at 16 and the
  // uid at 20 as well. The record run follows at 32.
  if (pManager == nullptr || !msg.Has(28, 4)) return;
  const uint64_t qwUid = msg.U64(20);
  const int16_t shForm = msg.S16(16);
  if (shForm == kFormLeave) {
    Leave(*pManager, qwUid);
    return;
  }
  if (shForm == kFormHide) {
    Hide(*pManager, qwUid);
    return;
  }
  if (CActorCl* pActor = pManager->Find(qwUid)) {
    // A living actor is not built anew. One that is waiting for its removal is deleted at once, so
    // that the new actor can take over the uid.
    if (pActor->m_byOwn != 0 || pActor->m_nRemoveCount <= 0) return;
    RemoveActorCl(qwUid, pActor, 0);
  }
  CGameNetClToGs* pGameNet = ReceiveContext();
  if (pGameNet != nullptr && pGameNet->IsBlocked(qwUid)) return;
  CreateActorCl(msg.U32(28), qwUid, pMsg, uSize, 32);
}

void RecvActorIdList(const uint8_t* pMsg, size_t uSize) {
  const ActorRecord msg(pMsg, uSize);
  const int32_t nCount = static_cast<int32_t>(msg.U32(28));
  // All entries share the floor id at 24. A negative count gives no pass, and a count too large
  // ends with the message: 10 stated in 56 bytes reads the uids at 32, 40 and 48. The found actors
  // are not used; the request for unknown ones is the point.
  for (int32_t i = 0; i < nCount && msg.Has(32 + 8 * static_cast<size_t>(i), 8); ++i)
    FindOrRequest(msg.U64(32 + 8 * static_cast<size_t>(i)), msg.U32(24));
}

void RecvActorKnown(const uint8_t* pMsg, size_t uSize) {
  const ActorRecord msg(pMsg, uSize);
  if (msg.Has(28, 4)) FindOrRequest(msg.U64(20), msg.U32(28));
}

void RecvActorFlag(const uint8_t* pMsg, size_t uSize) {
  const ActorRecord msg(pMsg, uSize);
  if (!msg.Has(24, 1)) return;
  if (CActorCl* pActor = FindOrRequest(msg.U64(12), msg.U32(20)))
    pActor->m_byServerFlagByte = msg.U8(24) != 0 ? 1 : 0;
}

void RecvActorVanish(const uint8_t* pMsg, size_t uSize) {
  const ActorRecord msg(pMsg, uSize);
  if (!msg.Has(16, 8)) return;
  CActorCl* pActor = FindOrRequest(msg.U64(16), msg.U32(12));
  if (pActor == nullptr || (pActor->m_dwKind & kVanishingKind) == 0 || pActor->IsPartyNpc()) return;
  // The in-battle effect is ended before the vanish effect starts, and the motion is set last.
  pActor->FinishEffect(0, kVanishStopEffect);
  pActor->StartEffect(0, kVanishEffect, false, 1, 1, qvk::CNVec3(0.0f, 24.0f, 0.0f), qvk::CNVec3(1.0f, 1.0f, 1.0f),
                      0);
  pActor->SetMotionClear(kVanishMotion);
}

void RecvActorStatus(const uint8_t* pMsg, size_t uSize) {
  const ActorRecord msg(pMsg, uSize);
  if (!msg.Has(20, 4)) return;
  CActorCl* pAddressed = FindOrRequest(msg.U64(12), msg.U32(20));
  if (pAddressed == nullptr) return;
  // Taken once, so that every record 148 in the message is given the same time.
  const uint32_t dwNow = timeGetTime();
  CChunkRun run(pMsg, uSize, 24, kSource, __LINE__);
  while (const uint8_t* p = run.Next()) {
    const size_t uRecord = t_ChunkDataHead::GetSize(p);
    // The addressed actor may leave with a record; the rest of the run then has nobody to address.
    if (Manager() == nullptr || Manager()->Find(msg.U64(12)) != pAddressed) return;
    switch (t_ChunkDataHead::GetId(p)) {
      case 148:
        OnActorStatusRenew(pAddressed, p, uRecord, dwNow);
        break;
      case 149:
        OnActorStatusShow(pAddressed, p, uRecord);
        break;
      case 150:
        OnActorStatusHide(pAddressed, p, uRecord);
        break;
      case 151:
        OnActorStatusLeave(pAddressed, p, uRecord);
        break;
      case 152:
        OnActorStatusPosition(pAddressed, p, uRecord);
        break;
      case 153:
        OnActorStatusUpdate(pAddressed, p, uRecord);
        break;
      default:
        break;
    }
  }
}

void RecvActorPosSync(const uint8_t* pMsg, size_t uSize) {
  const ActorRecord msg(pMsg, uSize);
  if (!msg.Has(24, 4)) return;
  // Called even when the lookup gives null; the whole message goes along.
  OnActorPositionList(FindOrRequest(msg.U64(16), msg.U32(12)), pMsg, uSize);
}

// An answer to an older request only completes that request; refusals put
// the own actor back where the server has it; every other answer corrects
// the walk. The move request is then done.
void RecvMoveRes(const uint8_t* pMsg, size_t uSize) {
  CGameContextCl* pContext = GetGameContext();
  CMyCharaDataCl* pOwnData = pContext != nullptr ? pContext->m_pMyCharaData : nullptr;
  const ActorRecord msg(pMsg, uSize);
  // The speed at 44 is the last field read, so this check covers all the others.
  if (pOwnData == nullptr || !msg.Has(44, 4)) return;
  CActorManagerCl* pManager = Manager();
  CActorCl* pActor = pManager != nullptr ? pManager->Find(msg.U64(16)) : nullptr;
  if (pActor == nullptr) {
    // With no actor to correct, the request is still ended, or it would stay pending.
    pOwnData->CancelMoveReq();
    return;
  }
  // If the current sequence is 7 and the answer carries 6, request 6 is completed and the actor
  // stays where it is. Request 7 remains pending, so CancelMoveReq must not be reached here.
  if (msg.U32(12) < pOwnData->m_dwMoveSequence) {
    CNetContextCl* pNet = GetNetContext();
    qvk::CNNetModBase1::SetAnswer(pNet != nullptr ? pNet->GetNetClToGs() : nullptr, msg.U32(5), nullptr, 0);
    return;
  }
  const POINT current{msg.S16(28), msg.S16(30)}, goal{msg.S16(32), msg.S16(34)};
  const int32_t nMode = msg.S8(37);
  const float fSpeed = msg.F32(44);
  switch (msg.S16(10)) {
    case -93:
    case -69:
    case -89:
      PlaceOnCell(*pActor, current, std::nullopt);
      break;
    case 0:
      ApplyMoveCorrection(pActor, goal, current, nMode, fSpeed);
      break;
    default:
      // With current cell and goal equal there is no walk left to correct, so the actor is placed
      // there and takes the mode and speed directly. The speed goes to both the actor and its
      // mover to keep them in step.
      if (current.x == goal.x && current.y == goal.y) {
        PlaceOnCell(*pActor, current, msg.S8(36));
        pActor->SetMoveSpeedMode(nMode);
        pActor->m_fMoveSpeed = fSpeed;
        pActor->GetMover()->SetSpeed(fSpeed);
      } else {
        ApplyMoveCorrection(pActor, goal, current, nMode, fSpeed);
      }
      break;
  }
  pOwnData->CancelMoveReq();
}
