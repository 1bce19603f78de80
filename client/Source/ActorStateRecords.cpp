/*
 * Applies the server's state records to the actors they name, which are looked up by the uid at
 * offset 4 on the addressed actor's floor. Hide and leave records block a uid that has no actor
 * here, while the renew, show, position and update records unblock it before the lookup. The
 * update record is first decoded into a t_StateUpdate, then its plain fields are applied, and the
 * placement comes last because it depends on them. Walking itself is left to the reconcile
 * functions.
 */
#include "ActorStateRecords.h"

#include "ActorCreate.h"
#include "ActorReconcile.h"
#include "ActorRecord.h"
#include "CActorCl.h"
#include "CFieldMapData.h"
#include "CGWUIManager.h"
#include "CGameContextCl.h"
#include "GsRecvCommon.h"
#include "CGameNetClToGs.h"
#include "CNetContextCl.h"
#include "CRouteMover.h"
#include "NetRequestSenders.h"

#include <win32.h>

namespace {

CGameNetClToGs* ReceiveContext() {
  CNetContextCl* pNet = GetNetContext();
  return pNet != nullptr ? pNet->m_pGameNet : nullptr;
}

CActorCl* Find(const CActorCl* pAddressed, uint64_t qwUid, bool bRequest) {
  return FindActorOrRequestCl(qwUid, pAddressed->m_dwFloorId, bRequest);
}

// Does nothing without a game connection, as does Block. A uid blocked by a hide or leave record
// stays so until one of the handlers that call this meets it.
void Unblock(uint64_t qwUid) {
  if (CGameNetClToGs* pGameNet = ReceiveContext()) pGameNet->UnblockId(qwUid);
}

void Block(uint64_t qwUid) {
  if (CGameNetClToGs* pGameNet = ReceiveContext()) pGameNet->BlockId(qwUid);
}

void Show(CActorCl& actor) {
  actor.SetHeardTime(3, timeGetTime());
  // The fade starts from its present value, so a half-faded actor does not flicker; from 0 to 1 it
  // takes 15 steps of 1/15.
  actor.SetFade(actor.m_fFade, 1.0f, 1.0f / 15.0f);
  actor.m_dwDispFlags &= ~CActorCl::DISP_DISTANCE_HIDDEN;
}

// Callers first check that m_nRemoveCount is 0, so a removal that is already running is not
// started again.
void StartFadingRemoval(CActorCl& actor) {
  actor.StartRemoval(60, true);
}

// Steps 1 and 2 of the renew, show and position records: the uid leaves the
// blocked set and a copy that is leaving goes at once. That copy may be the
// addressed actor itself, so its floor is read first; the caller then meets
// nobody for the uid and the message's run ends at its next record.
CActorCl* DropLeaving(const CActorCl* pAddressed, uint64_t qwUid) {
  const uint32_t dwFloorId = pAddressed->m_dwFloorId;
  Unblock(qwUid);
  CActorCl* pActor = FindActorOrRequestCl(qwUid, dwFloorId, true);
  if (pActor != nullptr && pActor->m_nRemoveCount != 0) RemoveActorCl(qwUid, pActor, 0);
  // Looked up again because the pointer from before must not be used once RemoveActorCl has run.
  return FindActorOrRequestCl(qwUid, dwFloorId, true);
}

}  // namespace

void OnActorStatusRenew(CActorCl* pAddressed, const uint8_t* pRecord, size_t uSize, uint32_t dwNow) {
  if (pAddressed == nullptr) return;
  CActorCl* pActor = DropLeaving(pAddressed, ActorRecord(pRecord, uSize).U64(4));
  // The signed difference survives a wrap of the clock: created at 0xFFFFFF00 and now 0x00002800
  // gives 0x2900 = 10496, which is old enough. A creation time later than now gives a negative age
  // and no removal.
  if (pActor != nullptr && pActor->m_nRemoveCount == 0 &&
      static_cast<int32_t>(dwNow - pActor->m_dwCreated) >= 10000)
    StartFadingRemoval(*pActor);
}

void OnActorStatusShow(CActorCl* pAddressed, const uint8_t* pRecord, size_t uSize) {
  if (pAddressed == nullptr) return;
  CActorCl* pActor = DropLeaving(pAddressed, ActorRecord(pRecord, uSize).U64(4));
  if (pActor != nullptr && pActor->m_nRemoveCount == 0) Show(*pActor);
}

void OnActorStatusHide(CActorCl* pAddressed, const uint8_t* pRecord, size_t uSize) {
  if (pAddressed == nullptr) return;
  const uint64_t qwUid = ActorRecord(pRecord, uSize).U64(4);
  CloseActorMenuCl(qwUid);
  CActorCl* pActor = Find(pAddressed, qwUid, false);
  if (pActor == nullptr) {
    Block(qwUid);
    return;
  }
  pActor->SetHeardTime(3, timeGetTime());
  pActor->SetFade(pActor->m_fFade, 0.0f, 1.0f / 30.0f);
  pActor->m_dwDispFlags |= CActorCl::DISP_DISTANCE_HIDDEN;
  // While this is set, position records are ignored and the next update record places the actor at
  // once instead of walking it; that update then clears it.
  pActor->m_byDistanceHidden = 1;
}

void OnActorStatusLeave(CActorCl* pAddressed, const uint8_t* pRecord, size_t uSize) {
  if (pAddressed == nullptr) return;
  const uint64_t qwUid = ActorRecord(pRecord, uSize).U64(4);
  CloseActorMenuCl(qwUid);
  CActorCl* pActor = Find(pAddressed, qwUid, false);
  if (pActor != nullptr && pActor != pAddressed) {
    // In battle mode an actor goes at once unless it is the addressed actor's battle partner or
    // has m_byOwn set; those fade out, as others do outside battle. The addressed actor itself is
    // not removed here.
    if (IsBattleMode() && pAddressed->m_qwBattlePartner != qwUid && pActor->m_byOwn == 0)
      RemoveActorCl(qwUid, pActor, 0);
    else if (pActor->m_nRemoveCount == 0)
      StartFadingRemoval(*pActor);
  } else {
    Block(qwUid);
  }
  if (CGameNetClToGs* pGameNet = ReceiveContext()) pGameNet->ForgetActor(qwUid);
}

void OnActorStatusPosition(CActorCl* pAddressed, const uint8_t* pRecord, size_t uSize) {
  if (pAddressed == nullptr) return;
  const ActorRecord r(pRecord, uSize);
  CActorCl* pActor = DropLeaving(pAddressed, r.U64(4));
  // A hidden actor stays hidden through position records; Show must not run for it.
  if (pActor == nullptr || pActor->m_nRemoveCount != 0 || pActor->m_byDistanceHidden != 0) return;
  Show(*pActor);
  SyncActorToServerPos(pAddressed, pActor, {r.F32(12), r.F32(16)}, POINT{r.S16(20), r.S16(22)});
}

namespace {

// The fields of record 153 that its mask names, read in mask order.
struct t_StateUpdate {
  uint32_t m_dwMask = 0;
  uint16_t m_ushWarp = 0;
  t_ActorMoveBlock m_Move;
  bool m_bRecordCell = false;
  uint8_t m_byPlaceAtOnce = 0;
  int32_t m_nDir = 0;
  t_ActorMotionArg m_Motion;
  uint8_t m_byEquipFlag = 0;
  int32_t m_nGaugeA = 0;
  int32_t m_nGaugeAMax = 0;
  uint32_t m_dwStatusFlags = 0;
  uint32_t m_dwStatusFlags2 = 0;
  uint16_t m_ushDetail = 0;
  uint8_t m_byWord0 = 0;
  uint32_t m_dwRec36Word = 0;
  uint32_t m_dwPartyId = 0;
  uint32_t m_dwCarryState = 0;
  uint64_t m_qwCarrier = 0;
  uint64_t m_qwCarried = 0;
  uint64_t m_qwFollowed = 0;
  int32_t m_nFollowState = 0;
  uint64_t m_qwBattleId = 0;
  uint64_t m_qwBattlePartner = 0;
  std::u16string m_Name;
  uint32_t m_dwStateWord = 0;
  uint32_t m_dwSecondNameNo = 0;
  uint8_t m_bySecondNameFlag = 0;
  uint16_t m_ushTitle = 0;

  bool Has(int nBit) const { return (m_dwMask & (1u << nBit)) != 0; }
};

// The record cell of a pair: the pair when it is a lattice point, else the actor's cell.
POINT LatticeOrCurrent(const CActorCl& actor, POINT pt) {
  const CFieldMapData* pMap = actor.GetFieldMap();
  if (pMap != nullptr && pMap->IsLatticePoint(pt.x, pt.y)) return pt;
  return actor.GetCellPos();
}

void ReadMoveBlock(const ActorRecord& r, size_t o, const CActorCl& actor, t_StateUpdate& u) {
  t_ActorMoveBlock& m = u.m_Move;
  m.m_Waypoint = {r.S16(o + 4), r.S16(o + 6)};
  m.m_Goal = {r.S16(o + 8), r.S16(o + 10)};
  m.m_fMoveSpeed = r.F32(o + 12);
  m.m_ServerPos = {r.F32(o + 16), r.F32(o + 20)};
  m.m_byRouteByte = r.U8(o + 24);
  m.m_nSpeedMode = r.S8(o + 25);
  m.m_nMoveModeB = r.S8(o + 26);
  m.m_nMoveKind = r.S8(o + 27);
  const CFieldMapData* pMap = actor.GetFieldMap();
  // A provisional cell taken from the server point; bit 2, which is read later, replaces it with
  // the record's own cell.
  m.m_RecordCell =
      pMap != nullptr ? LatticeOrCurrent(actor, pMap->WorldToLattice(m.m_ServerPos)) : actor.GetCellPos();
  u.m_bRecordCell = true;
}

// Fields lie packed in bit order, so an offset depends on the lower bits that are set. With mask
// 0x0D the warp is at 16, the cell at 18 and the direction at 23. A case must advance by its
// field's full width, or the fields after it are misread.
t_StateUpdate ReadStateUpdate(const ActorRecord& r, const CActorCl& actor) {
  t_StateUpdate u;
  u.m_dwMask = r.U32(12);
  // These start from the actor's own values, so a record that does not name them leaves them
  // unchanged.
  u.m_byPlaceAtOnce = actor.m_byDistanceHidden;
  u.m_Move.m_nMoveModeA = actor.m_nMoveModeA;
  u.m_Move.m_nMoveModeB = actor.m_nMoveModeB;
  size_t o = 16;
  for (int nBit = 0; nBit < 24; ++nBit) {
    if (!u.Has(nBit)) continue;
    switch (nBit) {
      case 0:
        u.m_ushWarp = r.U16(o);
        o += 2;
        break;
      case 1:
        ReadMoveBlock(r, o, actor, u);
        o += 28;
        break;
      case 2:
        u.m_Move.m_RecordCell = LatticeOrCurrent(actor, POINT{r.S16(o), r.S16(o + 2)});
        u.m_bRecordCell = true;
        // The byte can switch placing on but not off, so a hidden actor is still placed at once.
        if (r.U8(o + 4) != 0) u.m_byPlaceAtOnce = 1;
        o += 5;
        break;
      case 3:
        u.m_nDir = r.S8(o);
        o += 1;
        break;
      case 4:
        u.m_Motion = {r.S16(o), r.U16(o + 2)};
        o += 4;
        break;
      case 5:
        u.m_byEquipFlag = r.U8(o);
        o += 1;
        break;
      case 6:
        u.m_nGaugeA = static_cast<int32_t>(r.U32(o));
        u.m_nGaugeAMax = static_cast<int32_t>(r.U32(o + 4));
        o += 8;
        break;
      case 7:
        u.m_dwStatusFlags = r.U32(o);
        o += 4;
        break;
      case 8:
        u.m_dwStatusFlags2 = r.U32(o);
        o += 4;
        break;
      case 9:
        u.m_ushDetail = r.U16(o);
        o += 2;
        break;
      case 10:
        u.m_byWord0 = r.U8(o);
        o += 1;
        break;
      case 11:
        u.m_dwRec36Word = r.U32(o);
        o += 4;
        break;
      case 12:
        u.m_dwPartyId = r.U32(o);
        o += 4;
        break;
      case 13:
        // Nothing is kept of this field, but its four bytes must be stepped over.
        o += 4;
        break;
      case 14:
        u.m_dwCarryState = r.U32(o);
        u.m_qwCarrier = r.U64(o + 4);
        u.m_qwCarried = r.U64(o + 12);
        o += 20;
        break;
      case 15:
        u.m_qwFollowed = r.U64(o);
        u.m_nFollowState = r.S8(o + 8);
        o += 9;
        break;
      case 16:
        u.m_qwBattleId = r.U64(o);
        u.m_qwBattlePartner = r.U64(o + 8);
        o += 16;
        break;
      case 17:
        // The name ends at a zero unit or after 32 units, yet the field takes 64 bytes in either
        // case.
        for (size_t i = 0; i < 32 && r.U16(o + 2 * i) != 0; ++i)
          u.m_Name.push_back(static_cast<char16_t>(r.U16(o + 2 * i)));
        o += 64;
        break;
      case 18:
        // Read after bit 1, so it overrides the mode from the move block.
        u.m_Move.m_nMoveModeB = r.S8(o);
        o += 1;
        break;
      case 19: {
        // Points are read as far as the record reaches, while the offset moves by the stated
        // count: n = 3 takes 2 + 4 * 3 = 14 bytes.
        const size_t n = r.U8(o + 1);
        CWorldPath& path = u.m_Move.m_Path;
        for (size_t i = 0; i < n && r.Has(o + 2 + 4 * i, 4); ++i)
          path.m_Points.emplace_back(static_cast<float>(r.S16(o + 2 + 4 * i)),
                                     static_cast<float>(r.S16(o + 4 + 4 * i)));
        if (!path.m_Points.empty()) {
          path.m_Start = path.m_Points.front();
          path.m_Goal = path.m_Points.back();
          path.ComputeLength();
        }
        o += 2 + 4 * n;
        break;
      }
      case 20:
        u.m_dwStateWord = r.U32(o);
        o += 4;
        break;
      case 21:
        // Without this bit x stays -1, which MoveBlockState takes as no second waypoint.
        u.m_Move.m_Waypoint2 = {r.S16(o), r.S16(o + 2)};
        o += 4;
        break;
      case 22:
        u.m_dwSecondNameNo = r.U32(o);
        u.m_bySecondNameFlag = r.U8(o + 4);
        o += 5;
        break;
      case 23:
        u.m_ushTitle = r.U16(o);
        o += 2;
        break;
      default:
        break;
    }
  }
  return u;
}

void ApplyFields(CActorCl& actor, const t_StateUpdate& u) {
  // A value that differs from the held one is not stored here; a request carrying the held value
  // is sent instead. Bits 9 and 23 work the same way.
  if (u.Has(5) && u.m_byEquipFlag != actor.m_byRec34Byte)
    NetSendActorEquipReq(actor.m_qwUid, actor.m_byRec34Byte);
  if (u.Has(6)) {
    // The maximum goes first so that the value is set against the new one.
    actor.SetGaugeMax(u.m_nGaugeAMax);
    actor.SetGaugeValue(u.m_nGaugeA);
  }
  if (u.Has(7)) actor.SetStatusFlags(u.m_dwStatusFlags);
  if (u.Has(8)) actor.SetStatusFlags2(u.m_dwStatusFlags2);
  if (u.Has(9) && static_cast<uint16_t>(u.m_ushDetail) != actor.m_ushRec35Half)
    NetSendActorDetailReq(actor.m_qwUid, actor.m_ushRec35Half);
  if (u.Has(10)) actor.SetStatusWord0(u.m_byWord0);
  if (u.Has(11)) actor.m_dwRec36Word = u.m_dwRec36Word;
  if (u.Has(12)) actor.m_dwPartyId = u.m_dwPartyId;
  if (u.Has(14)) actor.SetCarry(u.m_dwCarryState, u.m_qwCarrier, u.m_qwCarried);
  if (u.Has(15)) actor.SetFollow(u.m_nFollowState, u.m_qwFollowed);
  if (u.Has(16)) actor.SetBattle(u.m_qwBattleId, u.m_qwBattlePartner);
  if (u.Has(17)) actor.SetName(u.m_Name);
  if (u.Has(20)) actor.m_dwStateWord = u.m_dwStateWord;
  if (u.Has(22)) {
    actor.SetSecondName(u.m_dwSecondNameNo, u.m_bySecondNameFlag);
    if (u.m_bySecondNameFlag != 0) NetSendActorNameReq({0, actor.m_dwFloorId, actor.m_qwUid});
  }
  if (u.Has(23) && u.m_ushTitle != actor.m_ushRec35Half2)
    NetSendCharaTitleReq(actor.m_qwUid, actor.m_ushRec35Half2);
}

void DirAndMotion(CActorCl& actor, const t_StateUpdate& u) {
  if (u.Has(3)) actor.SetDirCarry(u.m_nDir, false);
  if (u.Has(4)) actor.SetMotionArg(u.m_Motion.m_nMotion, u.m_Motion.m_ushArg, false);
}

// The walk part of record 153: warp, move block or cell.
void ApplyPlacement(CActorCl* pAddressed, CActorCl& actor, const t_StateUpdate& u) {
  bool bMayMove = true;
  // With both bytes set, the server may walk this actor only while it is carried (role 2),
  // following or in battle.
  if (actor.m_byOwn != 0 && actor.m_byServerFlagByte != 0)
    bMayMove = actor.GetCarryRole() == 2 || actor.m_nFollowState != 0 || actor.IsInBattle();
  const POINT cell = u.m_Move.m_RecordCell;
  // The new value is stored, so a later record repeating it does not jump the actor again. There
  // is no return here: a move block in the same record is still applied from the new cell.
  if (u.Has(0) && u.Has(2) && u.m_ushWarp != actor.m_ushRec34Half) {
    actor.m_ushRec34Half = u.m_ushWarp;
    actor.SetCellPosCarry(cell);
    actor.StopAndResync();
    DirAndMotion(actor, u);
  }
  // A down actor skips the move block and is handled by the record's cell, if it has one.
  if (u.Has(1) && !actor.IsDown()) {
    if (bMayMove) ApplyActorMoveBlock(pAddressed, &actor, u.m_byPlaceAtOnce != 0, u.m_Move);
    return;
  }
  if (!u.Has(2)) {
    DirAndMotion(actor, u);
    return;
  }
  // With a warp field the cell was either used above or belongs to a warp already made.
  if (u.Has(0)) return;
  if (u.Has(14)) {
    actor.SetCellPosCarry(cell);
    DirAndMotion(actor, u);
  }
  const bool bCarried = actor.GetCarryRole() == 2;
  const POINT here = actor.GetCellPos();
  if (here.x == cell.x && here.y == cell.y && !actor.IsMoving()) {
    if (!bCarried && bMayMove) {
      actor.SetCellPosCarry(cell);
      if (u.Has(3)) actor.SetDirCarry(u.m_nDir, false);
      actor.StopAndResync();
    }
    if (u.Has(4)) actor.SetMotionArg(u.m_Motion.m_nMotion, u.m_Motion.m_ushArg, false);
    return;
  }
  // A carried actor is not walked on its own; it takes just the motion.
  if (bCarried) {
    if (u.Has(4)) actor.SetMotionArg(u.m_Motion.m_nMotion, u.m_Motion.m_ushArg, false);
    return;
  }
  // Gaps are filled from the actor's present state, so a walk ends with a definite direction and
  // motion.
  const int32_t nDir = u.Has(3) ? u.m_nDir : actor.GetDir();
  const t_ActorMotionArg motion =
      u.Has(4) ? u.m_Motion : t_ActorMotionArg{actor.m_nMotion, actor.m_ushMotionArg};
  if (bMayMove) CatchUpActorToCell(pAddressed, &actor, u.m_byPlaceAtOnce != 0, cell, nDir, motion);
}

}  // namespace

void OnActorStatusUpdate(CActorCl* pAddressed, const uint8_t* pRecord, size_t uSize) {
  if (pAddressed == nullptr) return;
  const ActorRecord r(pRecord, uSize);
  const uint64_t qwUid = r.U64(4);
  Unblock(qwUid);
  CActorCl* pActor = Find(pAddressed, qwUid, true);
  if (pActor == nullptr) return;
  // Decoded before anything is applied, because its defaults come from the actor's present state.
  const t_StateUpdate u = ReadStateUpdate(r, *pActor);
  // Must precede the placement, which reads the carry role, follow state and battle state that
  // bits 14 to 16 set here.
  ApplyFields(*pActor, u);
  ApplyPlacement(pAddressed, *pActor, u);
  if (u.Has(7) && pActor == GsOwnActor())
    if (CGameContextCl* pContext = GetGameContext(); pContext != nullptr && pContext->m_pUIManager != nullptr)
      pContext->m_pUIManager->RefreshBtlScutFrm();
  // The own character's target changed its status, flags or party.
  if (pAddressed->m_qwTargetUid == qwUid && (u.Has(7) || u.Has(8) || u.Has(12)))
    if (CGameContextCl* pContext = GetGameContext(); pContext != nullptr && pContext->m_pUIManager != nullptr)
      pContext->m_pUIManager->CheckOwnCharaChanged(true);
  // Shown after the placement, which uses the old fade to decide between jumping and walking.
  Show(*pActor);
  pActor->m_byDistanceHidden = 0;
}
