#include "RecvActorItems.h"

#include "ActorRecord.h"
#include "CActorCl.h"
#include "CChunkRun.h"
#include "CDispEquipCl.h"
#include "CItemDataCl.h"
#include "CItemListCl.h"
#include "CNetPlayHooks.h"
#include "GetItemListFromChunkCl.h"
#include "GsRecvCommon.h"
#include "t_ChunkDataHead.h"

#include <win32.h>

#include <utility>

namespace {

constexpr const char* kSource = "CGameNetClToGs";
// The item decoder stops at a second head, which the walk reads next.
constexpr bool kWalkOn = true;
constexpr uint16_t kItemListHead = 54;
constexpr uint16_t kMoneyRecord = 107;
constexpr size_t kEquipRunAt = 44;
constexpr size_t kInfoRunAt = 36;
constexpr uint32_t kInfoHasEquipment = 0x2;
constexpr uint32_t kInfoRefreshWindow = 0x80000000u;
constexpr int kEquipStampSlot = 1;

// The decoded equipment replaces the actor's.
void TakeEquipment(CActorCl& actor, CItemDataCl& equipment) {
  if (actor.CreateEquipMap()) std::swap(*actor.m_pEquipment, equipment);
}

}  // namespace

// A list that cannot be read is dropped and the actor keeps its own; the
// walk goes on after it. The own character's windows (inventory and
// equipment, money, repair) refresh once a list or the money changed.
void RecvActorItemList(const uint8_t* pMsg, size_t uSize) {
  const ActorRecord msg(pMsg, uSize);
  CActorCl* pActor = GsLookup(msg.U64(20), msg.U32(16));
  if (pActor == nullptr) return;
  bool bChanged = false;
  CChunkRun run(pMsg, uSize, 32, kSource, __LINE__);
  while (const uint8_t* p = run.Next()) {
    const uint16_t ushId = t_ChunkDataHead::GetId(p);
    if (ushId == kItemListHead) {
      CItemListCl items;
      CItemDataCl equipment;
      if (!GetItemListFromChunkCl(run, p, &items, &equipment, kWalkOn)) continue;
      if (pActor->CreateItemList()) pActor->m_pItems->Swap(items);
      TakeEquipment(*pActor, equipment);
      bChanged = true;
    } else if (ushId == kMoneyRecord) {
      const ActorRecord money(p, t_ChunkDataHead::GetSize(p));
      if (!money.Has(4, 4) || !pActor->CreateMoney()) continue;
      pActor->m_pMoney->m_dwAmount = money.U32(4);
      bChanged = true;
    }
  }
  if (bChanged && pActor->m_byOwn != 0) GsToOwner(ENetOwnerMsg::OwnItemWindows, pMsg, uSize);
}

// The look values change only with the look number; the visible equipment
// only when the message carries a run past its fixed fields.
void RecvActorEquipList(const uint8_t* pMsg, size_t uSize) {
  const ActorRecord msg(pMsg, uSize);
  CActorCl* pActor = GsLookup(msg.U64(20), msg.U32(16));
  if (pActor == nullptr) return;
  if (msg.U32(28) != pActor->GetStatus().m_dwLookId) {
    pActor->SetLookId(msg.U32(28));
    pActor->m_dwLookValue = msg.U32(32);
    pActor->m_adwLookRange[0] = msg.U32(36);
    pActor->m_adwLookRange[1] = msg.U32(40);
  }
  if (msg.U32(12) > kEquipRunAt) {
    CChunkRun run(pMsg, uSize, kEquipRunAt, kSource, __LINE__);
    CDispEquipCl equip;
    uint8_t byFlag = 0;
    const uint8_t* pFirst = run.Next();
    if (pFirst != nullptr && CDispEquipCl::Decode(run, pFirst, equip, &byFlag, false)) {
      pActor->SetDispEquip(&equip, byFlag);
      CNetPlayHooks* pHooks = GsHooks();
      if (pHooks != nullptr && pActor->m_byOwn != 0) pHooks->SetFollowTarget(pActor);
      if (pHooks != nullptr && pActor->m_qwBattleId != 0) pHooks->SetBattleDispEquip(*pActor, equip, byFlag);
    }
  }
  pActor->SetAskedTime(kEquipStampSlot, timeGetTime());
}

// The character-information window refreshes on its flag, whether or not
// the actor is known.
void RecvCharaInfoRes(const uint8_t* pMsg, size_t uSize) {
  const ActorRecord msg(pMsg, uSize);
  CActorCl* pActor = GsFindActor(msg.U64(28));
  if (pActor != nullptr && msg.U32(12) > kInfoRunAt && (msg.U32(16) & kInfoHasEquipment) != 0) {
    CChunkRun run(pMsg, uSize, kInfoRunAt, kSource, __LINE__);
    while (const uint8_t* p = run.Next()) {
      if (t_ChunkDataHead::GetId(p) != kItemListHead) continue;
      CItemDataCl equipment;
      if (GetItemListFromChunkCl(run, p, nullptr, &equipment, kWalkOn)) TakeEquipment(*pActor, equipment);
    }
  }
  if ((msg.U32(16) & kInfoRefreshWindow) != 0) GsToOwner(ENetOwnerMsg::CharaInfoRefresh, pMsg, uSize);
}
