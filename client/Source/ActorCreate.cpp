/*
 * Builds actors from a game server message and takes them away again. Creation walks the same
 * records twice: the first pass fills plain holders (creation record, route, equipment), the
 * floor's list makes the actor from the first of these, and the second pass attaches the NPC
 * parameters and accessors that need a living actor. Equipment and route wait in their holders and
 * are applied last. Removal clears the other places that know the uid around the moment the actor
 * manager deletes the actor, and creation uses it to undo itself when memory runs out.
 */
#include "ActorCreate.h"

#include "ActorRecord.h"
#include "BalloonOutput.h"
#include "CActorAccessorCl_NpcDisasterObjAction.h"
#include "CActorAccessorCl_NpcDropedItemAction.h"
#include "CActorAccessorCl_NpcGateAction.h"
#include "CActorCl.h"
#include "CActorExtParamCl_Bank.h"
#include "CActorExtParamCl_Shop.h"
#include "CActorListCl.h"
#include "CActorManagerCl.h"
#include "CChunkRun.h"
#include "CDispEquipCl.h"
#include "CFieldMapData.h"
#include "CFloorCl.h"
#include "CFloorManagerCl.h"
#include "CGWUIManager.h"
#include "CGameContextCl.h"
#include "CGameNetClToGs.h"
#include "CMsgBalloonManager.h"
#include "CNetContextCl.h"
#include "CNpcDisasterObjParamCl.h"
#include "CNpcDropedItemParamCl.h"
#include "CNpcGateParamCl.h"
#include "CheckedName.h"
#include "t_ActorCreateInfo.h"
#include "t_ChunkDataHead.h"

#include <algorithm>
#include <vector>

// Offsets count from the start of the record, whose head fills the first four bytes, so fields
// begin at 0x04. The id is taken from the head before any length is looked at, so the pointer must
// lead to a whole head. Each record touches only its own fields; those of a record that does not
// arrive keep the defaults of t_ActorCreateInfo.
bool ReadActorInfoRecord(const uint8_t* pRecord, size_t uSize, t_ActorCreateInfo& info) {
  const ActorRecord r(pRecord, uSize);
  switch (t_ChunkDataHead::GetId(pRecord)) {
    case 35:
      info.m_dwRec35Word = r.U32(0x04);
      info.m_Status.m_dwFlags2 = r.U32(0x08);
      info.m_dwFlagD = r.U32(0x0C);
      info.m_ushRec35Half = r.U16(0x10);
      info.m_ushRec35Half2 = r.U16(0x12);
      info.m_dwSecondNameNo = r.U32(0x18);
      info.m_bySecondNameFlag = r.U8(0x1C);
      return true;
    case 36:
      info.m_dwRec36Word = r.U32(0x04);
      info.m_dwFlagB = r.U32(0x08);
      return true;
    case 37:
      info.m_dwLookCategory = r.U32(0x04);
      info.m_ushLookIndex = r.U16(0x08);
      return true;
    case 38:
      // The 64-bit values of this record lie at 0x04 and 0x0C, off any 8-byte boundary, while
      // record 39 has its own at 0x08 and 0x10. Keep reading by byte offset; a plain struct laid
      // over the bytes would be padded differently.
      info.m_qwBattleId = r.U64(0x04);
      info.m_qwBattlePartner = r.U64(0x0C);
      return true;
    case 39:
      info.m_dwCarryState = r.U32(0x04);
      info.m_qwCarrier = r.U64(0x08);
      info.m_qwCarried = r.U64(0x10);
      return true;
    case 40:
      info.m_qwFollowed = r.U64(0x04);
      info.m_nFollowState = r.S8(0x0C);
      return true;
    case 41:
      info.m_aLabels[0] = r.Text(0x04);
      return true;
    case 42:
      info.m_dwRec42Word = r.U32(0x04);
      info.m_Rec42Text = r.Text(0x08);
      return true;
    case 195:
      info.m_SecondName = r.Text(0x08);
      return true;
    default:
      return false;
  }
}

namespace {

constexpr const char* kSource = "ActorCreate";
// Size of the full layout: the last value ReadBase takes is the fourth half word at 0xC8 + 2 * 3 =
// 0xCE, which ends at 0xD0.
constexpr size_t kBaseSize = 0xD0;

// The route of record 43, kept for after the actor exists.
struct t_RouteRecord {
  // Tells a run without record 43 from one whose route has zero coordinates; only a present route
  // is applied.
  bool m_bPresent = false;
  POINT m_Start{};
  POINT m_Goal{};
  float m_fMoveSpeed = 1.0f;
  qvk::CNVec2 m_OnTheWay;
  uint8_t m_byRouteByte = 0;
  int32_t m_nMoveModeA = 0;
  CWorldPath m_Path;
};

// Fills the creation record from record 34. The uid in the record replaces the one CreateActorCl
// put there, while the floor id is the caller's, and the actor is marked as not the player's own.
void ReadBase(const ActorRecord& r, uint32_t dwFloorId, t_ActorCreateInfo& info) {
  info.m_dwKind = r.U32(0x04);
  info.m_dwServerFlags = r.U32(0x08);
  info.m_qwUid = r.U64(0x0C);
  info.m_dwPartyId = r.U32(0x14);
  info.m_nCellX = r.S16(0x18);
  info.m_nCellY = r.S16(0x1A);
  info.m_nMotion = r.S16(0x1C);
  info.m_ushMotionArg = r.U16(0x1E);
  info.m_ushRec34Half = r.U16(0x20);
  info.m_byRec34Byte = r.U8(0x22);
  info.m_nDir = r.S8(0x23);
  info.m_nSpeedMode = r.S8(0x24);
  info.m_nMoveModeA = r.S8(0x25);
  info.m_nMoveModeB = r.S8(0x26);
  info.m_Status.m_dwWord0 = r.U8(0x27);
  info.m_fMoveSpeed = r.F32(0x2C);
  // The name record is read from a copy padded to the record's full layout.
  std::vector<uint8_t> padded(std::max(r.Size(), kBaseSize), 0);
  // The buffer is as long as the longer of the record and the full layout, so the copy fits either
  // way. A record of 0x60 bytes gives 0xD0 bytes with zeros from 0x60 on, and reading the name at
  // 0x30 stays inside the buffer.
  std::copy_n(r.Data(), r.Size(), padded.begin());
  char16_t szName[CActorCl::kNameUnits] = {};
  ReadCheckedName(padded.data() + 0x30, szName, static_cast<int>(CActorCl::kNameUnits));
  info.m_Name = szName;
  for (size_t i = 0; i < 6; ++i) info.m_adwCharaKind[i] = r.U32(0x74 + 4 * i);
  info.m_Status.m_nGaugeA = static_cast<int32_t>(r.U32(0x8C));
  info.m_Status.m_nGaugeAMax = static_cast<int32_t>(r.U32(0x90));
  info.m_Status.m_nGaugeB = static_cast<int32_t>(r.U32(0x94));
  info.m_Status.m_nGaugeBMax = static_cast<int32_t>(r.U32(0x98));
  info.m_Status.m_dwFlags = r.U32(0x9C);
  info.m_Status.m_dwLookId = r.U32(0xA0);
  info.m_dwBadgeKind = r.U32(0xA4);
  for (size_t i = 0; i < 5; ++i) info.m_adwEffectIds[i] = r.U32(0xA8 + 4 * i);
  info.m_byHitActive = r.U8(0xBC) != 0 ? 1 : 0;
  info.m_fHitRadiusX = r.F32(0xC0);
  info.m_fHitRadiusY = r.F32(0xC4);
  for (size_t i = 0; i < 4; ++i) info.m_anFourWords[i] = r.S16(0xC8 + 2 * i);
  info.m_byOwn = 0;
  info.m_dwFloorId = dwFloorId;
}

// Record 43 gives start and goal as map cells, then a point count at 0x1A and the points
// themselves from 0x1C, four bytes each.
void ReadRoute(const ActorRecord& r, CFieldMapData* pMap, t_RouteRecord& route) {
  route.m_bPresent = true;
  route.m_Start = {r.S16(0x04), r.S16(0x06)};
  route.m_Goal = {r.S16(0x08), r.S16(0x0A)};
  route.m_fMoveSpeed = r.F32(0x0C);
  route.m_OnTheWay = {r.F32(0x10), r.F32(0x14)};
  route.m_byRouteByte = r.U8(0x18);
  route.m_nMoveModeA = r.S8(0x19);
  const size_t uCount = r.U8(0x1A);
  // A second record 43 in the run writes into the same holder, so the points of the first must go
  // or the two paths would join.
  route.m_Path.Clear();
  // Stops at the stated count or at the end of the record, whichever comes first. With a count of
  // 5 in a record of 0x28 bytes, points are read at 0x1C, 0x20 and 0x24; the fourth would need
  // 0x28 to 0x2C, so three remain.
  for (size_t i = 0; i < uCount && r.Has(0x1C + 4 * i, 4); ++i)
    route.m_Path.m_Points.emplace_back(static_cast<float>(r.S16(0x1C + 4 * i)),
                                       static_cast<float>(r.S16(0x1E + 4 * i)));
  // Without points the path keeps no ends or length, but the route still counts as present and is
  // handed to the actor with its cells.
  if (route.m_Path.m_Points.empty()) return;
  // Start and goal are cells and need the map to become world positions. Without a map the first
  // and last points stand in for them, which is why the empty case has to leave before this.
  route.m_Path.m_Start =
      pMap != nullptr ? pMap->LatticeToWorld(route.m_Start) : route.m_Path.m_Points.front();
  route.m_Path.m_Goal = pMap != nullptr ? pMap->LatticeToWorld(route.m_Goal) : route.m_Path.m_Points.back();
  route.m_Path.ComputeLength();
}

// The visible equipment of the run (record 67 and the records it heads)
// with its display flag.
struct t_EquipRecord {
  CDispEquipCl m_Parts;
  uint8_t m_byFlag = 0;
};

// First pass: the creation record, the route and the visible equipment.
void ReadFirstPass(const uint8_t* pMsg, size_t uMsgSize, size_t uFirst, uint32_t dwFloorId,
                   CFieldMapData* pMap, t_ActorCreateInfo& info, t_RouteRecord& route, t_EquipRecord& equip) {
  constexpr bool kWalkOn = true;
  CChunkRun run(pMsg, uMsgSize, uFirst, kSource, __LINE__);
  // Next gives null at the end of the run, which ends the loop. Records may come in any order
  // here, since each one only fills its own part of the holders.
  while (const uint8_t* p = run.Next()) {
    const ActorRecord r(p, t_ChunkDataHead::GetSize(p));
    switch (t_ChunkDataHead::GetId(p)) {
      case 34:
        ReadBase(r, dwFloorId, info);
        break;
      case 43:
        ReadRoute(r, pMap, route);
        break;
      case 67:
        // A run that cannot be read leaves the actor without visible equipment.
        if (!CDispEquipCl::Decode(run, p, equip.m_Parts, &equip.m_byFlag, kWalkOn)) equip.m_Parts.Clear();
        break;
      default:
        // The result is dropped on purpose of the two passes: ids unknown here, among them the NPC
        // extensions 46 to 52, pass by and are met again once the actor exists.
        ReadActorInfoRecord(p, t_ChunkDataHead::GetSize(p), info);
        break;
    }
  }
}

// Makes the actor a gate: fills the parameters, hangs them on the actor, swaps the accessor in the
// move slot and sets the display flags from the values just read. The effect starts only after the
// parameters are filled and attached.
void ReadGate(const ActorRecord& r, CActorCl& actor) {
  auto* pGate = new CNpcGateParamCl(&actor);
  pGate->m_dwWord1 = r.U32(0x04);
  pGate->m_nSizeClass = static_cast<int32_t>(r.U32(0x08));
  pGate->m_dwGateKind = r.U32(0x0C);
  pGate->m_fEffectScale = r.F32(0x10);
  pGate->m_nWord2 = r.S16(0x14);
  pGate->m_nWord3 = r.S16(0x16);
  pGate->m_dwWord4 = r.U32(0x18);
  pGate->m_dwWord5 = r.U32(0x1C);
  pGate->m_dwWord6 = r.U32(0x20);
  pGate->m_byGateByte = r.U8(0x24);
  pGate->m_dwWord7 = r.U32(0x30);
  pGate->m_dwCreated = timeGetTime();
  actor.SetExtParam(pGate);
  actor.RemoveAccessor(CActorCl::SLOT_MOVE);
  actor.SetAccessor(CActorCl::SLOT_MOVE, new CActorAccessorCl_NpcGateAction);
  // Flags are cleared first and then added. Starting from 0x2001, a gate with m_nWord3, m_nWord2
  // and m_dwGateKind all 0 ends with 0x200 | 0x800 | 0x100 | 0x8000000 = 0x8000B00. An m_nWord3
  // other than 0 and 2 adds no flag.
  actor.m_dwDispFlags &= ~(0x1u | 0x2000u);
  actor.m_dwDispFlags |= 0x200u;
  if (pGate->m_nWord3 == 2)
    actor.m_dwDispFlags |= 0x4u;
  else if (pGate->m_nWord3 == 0)
    actor.m_dwDispFlags |= 0x800u;
  if (pGate->m_nWord2 == 0) actor.m_dwDispFlags |= 0x100u;
  if (pGate->m_dwGateKind == 0) actor.m_dwDispFlags |= 0x8000000u;
  pGate->StartEffect();
  actor.m_fScale = CNpcGateParamCl::GetScale(pGate->m_nSizeClass);
  actor.SetFade(0.0f, 1.0f, 1.0f / 120.0f);
}

// Second pass: the NPC extensions; a later one replaces an earlier one.
void ReadSecondPass(const uint8_t* pMsg, size_t uMsgSize, size_t uFirst, CActorCl& actor) {
  // A new run over the same bytes, because the first pass has already walked its own to the end.
  CChunkRun run(pMsg, uMsgSize, uFirst, kSource, __LINE__);
  while (const uint8_t* p = run.Next()) {
    const ActorRecord r(p, t_ChunkDataHead::GetSize(p));
    switch (t_ChunkDataHead::GetId(p)) {
      case 46:
        ReadGate(r, actor);
        break;
      case 47:
        // For shops and banks the record's presence is enough; none of its contents are read.
        actor.SetExtParam(new CActorExtParamCl_Shop(&actor));
        actor.m_dwDispFlags |= 0x4u;
        break;
      case 48:
        actor.SetExtParam(new CActorExtParamCl_Bank(&actor));
        actor.m_dwDispFlags |= 0x4u;
        break;
      case 50: {
        auto* pItem = new CNpcDropedItemParamCl(&actor);
        pItem->m_dwCreated = timeGetTime();
        // The lifetime is stored as it came, beside the local time of creation, so the two
        // together can tell the item's age against its limit.
        pItem->m_dwLifetime = r.U32(0x04);
        actor.SetExtParam(pItem);
        actor.RemoveAccessor(CActorCl::SLOT_MOVE);
        actor.SetAccessor(CActorCl::SLOT_MOVE, new CActorAccessorCl_NpcDropedItemAction);
        actor.m_nLabelX = 30;
        actor.m_nHeadHeight = -48;
        break;
      }
      case 51:
        actor.SetFade(0.0f, 1.0f, 1.0f / 120.0f);
        break;
      case 52: {
        auto* pObj = new CNpcDisasterObjParamCl(&actor);
        pObj->m_dwDisasterWord = r.U32(0x04);
        actor.SetExtParam(pObj);
        actor.RemoveAccessor(CActorCl::SLOT_MOVE);
        actor.SetAccessor(CActorCl::SLOT_MOVE, new CActorAccessorCl_NpcDisasterObjAction);
        actor.m_dwDispFlags &= ~(0x1u | 0x2000u);
        actor.m_dwDispFlags |= 0x200u;
        actor.SetFade(0.0f, 1.0f, 1.0f / 120.0f);
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace

// Each step passes a null on to the next, so a lookup during startup or after a floor is gone ends
// in null. The floor keeps the list; callers only borrow it.
CActorListCl* FindFloorActorList(uint32_t dwFloorId) {
  CGameContextCl* pContext = GetGameContext();
  CFloorManagerCl* pFloors = pContext != nullptr ? pContext->m_pFloorManager : nullptr;
  CFloorCl* pFloor = pFloors != nullptr ? pFloors->FindFloor(dwFloorId) : nullptr;
  return pFloor != nullptr ? pFloor->m_pActorList.get() : nullptr;
}

// The order matters: the list needs a filled creation record, the second pass needs the actor, and
// equipment and route come after the extensions have changed its accessors.
CActorCl* CreateActorCl(uint32_t dwFloorId, uint64_t qwUid, const uint8_t* pMsg, size_t uMsgSize,
                        size_t uFirst) {
  CActorListCl* pList = FindFloorActorList(dwFloorId);
  if (pList == nullptr || pList->GetManager() == nullptr) return nullptr;
  t_ActorCreateInfo info;
  // These values stand when there is no message or the run has no record 34.
  info.m_qwUid = qwUid;
  info.m_dwFloorId = dwFloorId;
  t_RouteRecord route;
  t_EquipRecord equip;
  if (pMsg != nullptr)
    ReadFirstPass(pMsg, uMsgSize, uFirst, dwFloorId, pList->GetFieldMap(), info, route, equip);
  CActorCl* pActor = pList->Create(info);
  if (pActor == nullptr) return nullptr;
  pActor->SetFade(0.0f, 1.0f, 1.0f / 120.0f);
  if ((pActor->m_dwServerFlags & 8u) != 0) pActor->m_dwDispFlags |= 0x800u;
  // The masks test several bits at once and each acts on its own. An m_dwFlagB of 0x40 meets only
  // 0x1C2 and clears 0x2000; 0x210 meets only 0xC618 and sets 0x1000; 0x50 does both. Player
  // characters skip this.
  if (pActor->m_dwKind != CActorCl::KIND_PC) {
    if ((pActor->m_dwFlagB & 0x1C2u) != 0) pActor->m_dwDispFlags &= ~0x2000u;
    if ((pActor->m_dwFlagB & 0xC618u) != 0) pActor->m_dwDispFlags |= 0x1000u;
  }
  try {
    if (pMsg != nullptr) ReadSecondPass(pMsg, uMsgSize, uFirst, *pActor);
  } catch (const std::bad_alloc&) {
    // The list has already made the actor, so simply returning null would leave a half-built one
    // behind. The actor's own uid is used because record 34 may have replaced the caller's.
    RemoveActorCl(pActor->m_qwUid, pActor, 0);
    return nullptr;
  }
  pActor->SetDispEquip(&equip.m_Parts, equip.m_byFlag);
  // The speed mode comes from the actor, as the route holder has none; speed and move mode are the
  // route's own.
  if (route.m_bPresent)
    pActor->SetPathFromRecord(route.m_Start, route.m_Goal, route.m_OnTheWay, pActor->m_nSpeedMode,
                              route.m_fMoveSpeed, route.m_byRouteByte, route.m_nMoveModeA, route.m_Path);
  return pActor;
}

void CloseActorMenuCl(uint64_t qwUid) {
  CGameContextCl* pContext = GetGameContext();
  if (pContext != nullptr && pContext->m_pUIManager != nullptr) pContext->m_pUIManager->CloseActorMenu(qwUid);
}

// Without an actor manager nothing is touched, not even the menu, and the answer is still true.
bool RemoveActorCl(uint64_t qwUid, CActorCl* pActor, int /*nFlag*/) {
  CGameContextCl* pContext = GetGameContext();
  CActorManagerCl* pManager = pContext != nullptr ? pContext->m_pActorManager : nullptr;
  if (pManager == nullptr) return true;
  CloseActorMenuCl(qwUid);
  if (pActor == nullptr) pActor = pManager->Find(qwUid);
  // Must come before the manager's deletion, because the list is reached through the actor itself.
  // After RemoveAndDelete a pointer the caller still holds is dead, and only the uid is used.
  if (pActor != nullptr && pActor->GetList() != nullptr) pActor->GetList()->Remove(pActor);
  RemoveActorSpeechBalloons(qwUid);
  if (pContext->m_pMsgBalloons != nullptr) pContext->m_pMsgBalloons->RemoveChara(qwUid);
  pManager->RemoveAndDelete(qwUid);
  CNetContextCl* pNet = GetNetContext();
  if (pNet != nullptr && pNet->m_pGameNet != nullptr) pNet->m_pGameNet->ForgetActor(qwUid);
  return true;
}

CActorCl* FindActorOrRequestCl(uint64_t qwUid, uint32_t dwFloorId, bool bRequest) {
  CNetContextCl* pNet = GetNetContext();
  CGameNetClToGs* pGameNet = pNet != nullptr ? pNet->m_pGameNet : nullptr;
  CActorCl* pActor = pGameNet != nullptr ? pGameNet->FindActorOrRequest(qwUid, dwFloorId, bRequest) : nullptr;
  CGameContextCl* pContext = GetGameContext();
  CActorManagerCl* pManager = pContext != nullptr ? pContext->m_pActorManager : nullptr;
  // The pointer must be the very one the manager holds for this uid; otherwise the answer is null.
  // A request queued by the lookup above stays queued even then.
  return pActor != nullptr && pManager != nullptr && pManager->Find(qwUid) == pActor ? pActor : nullptr;
}
