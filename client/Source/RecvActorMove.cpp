/*
 * Moves actors to where the server says they are. Placing, pose and warp go through Place, which
 * sets the actor straight on the cell. RecvActorMoveTo first tries a walk and falls back to Place,
 * and then sees to the actor's removal; RecvActorMotion changes the motion alone. Cells come as
 * 16-bit or 32-bit pairs, depending on the message.
 */
#include "RecvActorMove.h"

#include "ActorReconcile.h"
#include "CActorCl.h"
#include "CMyCharaDataCl.h"
#include "CRouteMover.h"
#include "GsRecvCommon.h"
#include "NetRequestSenders.h"

#include <Net_LeBytes.h>

#include <optional>

using qvk::NGetLE16;
using qvk::NGetLE32;
using qvk::NGetLE64;

namespace {

constexpr int32_t kFadeOutFrames = 60;
constexpr int32_t kOutOfSightFrames = 600;

// Sign-extended, so 0xFFFF is cell -1.
POINT Cell16(const uint8_t* p) {
  return {static_cast<int16_t>(NGetLE16(p)), static_cast<int16_t>(NGetLE16(p + 2))};
}

POINT Cell32(const uint8_t* p) {
  return {static_cast<int32_t>(NGetLE32(p)), static_cast<int32_t>(NGetLE32(p + 4))};
}

t_ActorMotionArg Motion(const uint8_t* p) {
  return {static_cast<int16_t>(NGetLE16(p)), NGetLE16(p + 2)};
}

// The actor's route mover stopped and the actor set on the cell, its world
// point (and a carried partner) following, its move restarted there.
void Place(CActorCl& actor, POINT cell, std::optional<int32_t> dir = std::nullopt,
           std::optional<t_ActorMotionArg> motion = std::nullopt) {
  CatchUpActorToCell(&actor, &actor, true, cell, dir, motion);
}

void FadeOutUnlessLeaving(CActorCl& actor) {
  // A count above 0 means a removal is already running; a repeated message must not restart it.
  if (actor.m_nRemoveCount <= 0) actor.StartRemoval(kFadeOutFrames, true);
}

}  // namespace

void RecvActorMoveTo(const uint8_t* pMsg, size_t /*uSize*/) {
  CActorCl* pActor = GsLookup(NGetLE64(pMsg + 12), NGetLE32(pMsg + 20));
  if (pActor == nullptr) return;
  const POINT dest = Cell32(pMsg + 24);
  const int32_t nDir = static_cast<int32_t>(NGetLE32(pMsg + 32));
  const POINT here = pActor->GetCellPos();
  // Already on the destination, there is no walk whose arrival could remove it, so it fades at
  // once.
  if (here.x == dest.x && here.y == dest.y) {
    FadeOutUnlessLeaving(*pActor);
    return;
  }
  CatchUpActorToCell(pActor, pActor, false, dest, nDir, std::nullopt);
  // The mover is asked only after the catch-up call, since that call is what may start the walk.
  if (pActor->GetMover() == nullptr || !pActor->GetMover()->IsMoving()) {
    // No walk to there: it leaves from the destination.
    Place(*pActor, dest, nDir);
    FadeOutUnlessLeaving(*pActor);
    return;
  }
  // The walker is marked to go on arrival, and the longer count starts beside the mark unless a
  // removal already runs.
  pActor->m_byRemoveOnArrival = 1;
  if (pActor->m_nRemoveCount <= 0) pActor->StartRemoval(kOutOfSightFrames, false);
}

void RecvActorPositionSet(const uint8_t* pMsg, size_t /*uSize*/) {
  if (GsActorManager() == nullptr) return;
  CActorCl* pActor = GsFindActor(NGetLE64(pMsg + 12));
  if (pActor == nullptr) return;
  if (pActor->m_byOwn != 0) {
    if (CMyCharaDataCl* pOwnData = GsOwnCharaData()) {
      // The own player's pending click and held walk are dropped before placing, so the old order
      // does not outlive the new position.
      pOwnData->m_dwWalkClick = 0;
      pOwnData->m_byWalkHeld = 0;
    }
  }
  std::optional<int32_t> dir;
  // The direction byte counts only when the byte after it is 1; otherwise no direction is passed
  // on. It is signed, so 0xFF reads as -1.
  if (pMsg[29] == 1) dir = static_cast<int8_t>(pMsg[28]);
  Place(*pActor, Cell16(pMsg + 24), dir);
  pActor->SetMoveSpeedMode(1);
}

void RecvActorPose(const uint8_t* pMsg, size_t /*uSize*/) {
  CActorCl* pActor = GsLookup(NGetLE64(pMsg + 12), NGetLE32(pMsg + 20));
  if (pActor == nullptr) return;
  const bool bForce = pMsg[40] != 0;
  // On the field the own actor ignores a pose unless it is forced; in battle it takes every one.
  if (pActor->m_byOwn != 0 && !pActor->IsInBattle() && !bForce) return;
  Place(*pActor, Cell32(pMsg + 24), std::nullopt, Motion(pMsg + 36));
  // The direction is not given to Place but set afterwards, together with the force flag.
  pActor->SetDirCarry(static_cast<int32_t>(NGetLE32(pMsg + 32)), bForce);
}

void RecvActorMotion(const uint8_t* pMsg, size_t /*uSize*/) {
  if (CActorCl* pActor = GsLookup(NGetLE64(pMsg + 12), NGetLE32(pMsg + 20)))
    pActor->SetMotionClear(static_cast<int16_t>(NGetLE16(pMsg + 24)));
}

void RecvActorWarp(const uint8_t* pMsg, size_t /*uSize*/) {
  // Here the floor comes before the uid, the reverse of the walk, pose and motion messages.
  CActorCl* pActor = GsLookup(NGetLE64(pMsg + 16), NGetLE32(pMsg + 12));
  if (pActor == nullptr) return;
  Place(*pActor, Cell16(pMsg + 32), static_cast<int8_t>(pMsg[42]), Motion(pMsg + 36));
  pActor->m_oZone = static_cast<int16_t>(NGetLE16(pMsg + 40));
  // Only the own actor's warp asks the server for a refresh, once cell and zone are set.
  if (pActor->m_byOwn != 0) SendActorRefreshReq(pActor->m_qwUid, false);
  CenterViewOnActor(*pActor);
}
