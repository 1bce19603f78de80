#include "RecvBattleRequests.h"

#include "Battle/BattleLookup.h"
#include "Battle/CBtlActorCl.h"
#include "CActorCl.h"
#include "ItemMarkIcons.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "CNetRequest.h"
#include "CPlaySessionCl.h"
#include "GsRecvCommon.h"

#include <Net_LeBytes.h>
#include <Net_NetMessangerData.h>

using qvk::NGetLE32;
using qvk::NGetLE64;

namespace {

constexpr uint16_t kLeaveReply = 162;
constexpr uint16_t kActionReply = 164;
constexpr uint16_t kReplySize = 32;
// The question's own character, floor, battle and the word after them.
constexpr size_t kEchoedAt = 12;
constexpr size_t kEchoedBytes = 20;
constexpr uint32_t kBattleStateNone = 0;
constexpr uint32_t kBattleStateEnded = 2;
constexpr uint16_t kTechPageValue = 175;

// The own actor when the question names the own character's current battle
// on the current floor, outside the battle mode; null otherwise (no reply).
CActorCl* OwnActorInBattle(const uint8_t* pMsg, CMyCharaDataCl*& pOwnData) {
  pOwnData = GsOwnCharaData();
  CGameContextCl* pGame = GsGame();
  const CPlaySessionCl* pSession = pGame != nullptr ? pGame->m_pPlaySession : nullptr;
  if (pOwnData == nullptr || pOwnData->m_dwBattleFlag != 0 || pSession == nullptr) return nullptr;
  const uint64_t qwOwnId = NGetLE64(pMsg + 12);
  const uint64_t qwBattle = NGetLE64(pMsg + 24);
  if (NGetLE32(pMsg + 20) != pSession->m_dwFloorId || qwOwnId != pSession->m_qwCharaId ||
      pSession->m_qwBattleId == 0 || pSession->m_qwBattleId != qwBattle)
    return nullptr;
  CActorCl* pOwn = GsFindActor(qwOwnId);
  return pOwn != nullptr && pOwn->m_qwBattleId == qwBattle ? pOwn : nullptr;
}

// The reply pairs with the question by its number and carries its five words.
void SendBattleReply(const uint8_t* pMsg, uint16_t ushType) {
  uint8_t buffer[kReplySize];
  CNetRequest reply = GsReplyTo(buffer, ushType, kReplySize, pMsg);
  reply.Bytes(kEchoedAt, pMsg + kEchoedAt, kEchoedBytes);
  GsSendReply(reply);
}

}  // namespace

void RecvBattleActorLeaveReq(const uint8_t* pMsg, size_t uSize) {
  CMyCharaDataCl* pOwnData = nullptr;
  CActorCl* pOwn = OwnActorInBattle(pMsg, pOwnData);
  if (pOwn == nullptr) return;
  pOwn->SetBattle(0, 0);
  // Left before the battle mode took the battle.
  if (pOwnData->m_dwBattleState == kBattleStateNone) {
    pOwnData->m_dwBattleState = kBattleStateEnded;
    GsToOwner(ENetOwnerMsg::EnemyListHide, pMsg, uSize);
  }
  // The battle scene, when it starts later, begins with the battle's end.
  pOwnData->m_byBattleEndMark = 1;
  pOwnData->m_dwBattleLeaveWord = NGetLE32(pMsg + 32);
  SendBattleReply(pMsg, kLeaveReply);
}

// The battle's result goes to the own battle actor: two totals and the
// groups of entries, each entered as often as it counts; the server hears
// back whether or not that actor exists.
void RecvBattleActionReq(const uint8_t* pMsg, size_t uSize) {
  CMyCharaDataCl* pOwnData = nullptr;
  if (OwnActorInBattle(pMsg, pOwnData) == nullptr) return;
  CBtlActorCl* pActor = FindBattleActor(NGetLE32(pMsg + 20), NGetLE64(pMsg + 24), NGetLE64(pMsg + 12), true);
  if (pActor != nullptr) {
    pActor->BeginResult();
    pActor->AddResultValue1(static_cast<int32_t>(NGetLE32(pMsg + 32)));
    pActor->AddResultValue2(static_cast<int32_t>(NGetLE32(pMsg + 36)));
    const int32_t nGroups = static_cast<int32_t>(NGetLE32(pMsg + 40));
    for (int32_t i = 0; i < nGroups && 44 + 16 * static_cast<size_t>(i + 1) <= uSize; ++i) {
      const uint8_t* pGroup = pMsg + 44 + 16 * i;
      const uint32_t dwIcon = GetCategoryIconIndex(static_cast<int32_t>(NGetLE32(pGroup + 4)), NGetLE32(pGroup + 8));
      const int32_t nTimes = static_cast<int32_t>(NGetLE32(pGroup + 12));
      if (nTimes > 0) pActor->AddResultEntry(NGetLE32(pGroup), dwIcon, static_cast<uint32_t>(nTimes));
    }
    pActor->EndResult();
    GsToOwner(ENetOwnerMsg::EnemyListShow, pMsg, uSize);
  }
  SendBattleReply(pMsg, kActionReply);
}

void RecvBattlePageValue(const uint8_t* pMsg, size_t uSize) {
  if (GsLookup(NGetLE64(pMsg + 16), NGetLE32(pMsg + 12)) == nullptr) return;
  GsToOwner(qvk::t_NNetMessangerData::GetType(pMsg) == kTechPageValue ? ENetOwnerMsg::TechPageValue
                                                                      : ENetOwnerMsg::ItemPageValue,
            pMsg, uSize);
}
