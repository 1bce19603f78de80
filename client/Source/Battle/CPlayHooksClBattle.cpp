// The play hooks' side of the battles: participants become battle actors,
// action records are played, and the receive side finds battles and their
// actors.
#include "Battle/BattleLookup.h"
#include "Battle/BattleMembers.h"
#include "Battle/CBattleInstanceCl.h"
#include "Battle/CBtlActorCl.h"
#include "Battle/CBattleActionCl.h"
#include "Battle/CBtlActorManagerCl.h"
#include "Battle/CBtlDamageFont.h"
#include "Battle/CBtlChainDisplay.h"
#include "Battle/t_BtlActReq.h"
#include "CActorCl.h"
#include "CCharaStatus.h"
#include "CDispEquipCl.h"
#include "CPlayHooksCl.h"
#include "CPlayStateHooksCl.h"
#include "GsRecvCommon.h"

#include <Net_LeBytes.h>

#include <algorithm>
#include <cstring>

CBtlActorCl* CPlayHooksCl::CreateBattleMember(uint32_t dwFloorId, uint64_t qwBattleId, uint64_t qwId,
                                              const std::u16string& /*name*/, const uint8_t* pRecord, bool bOwn) {
  return CreateBattleActor(dwFloorId, qwBattleId, qwId, pRecord, bOwn);
}

// Creates the battle actor for one member record, or returns null when the battle is not found.
// The member's field actor may be absent; Create is still called, but without the own status, and
// no field actor is linked to the battle.
CBtlActorCl* CreateBattleActor(uint32_t dwFloorId, uint64_t qwBattleId, uint64_t qwId, const uint8_t* pRecord,
                               bool bOwn) {
  CBattleInstanceCl* pBattle = FindBattleInstance(dwFloorId, qwBattleId, false);
  if (pBattle == nullptr) return nullptr;
  CActorCl* pField = GsFindActor(qwId);
  t_BtlActorCreateInfo info;
  uint8_t abyOwnStatus[CCharaStatus::kWords * 4];
  // The own member's status comes from its field actor, packed as little-endian words in a local
  // buffer; in other cases the reader gets null.
  if (bOwn && pField != nullptr)
    for (size_t n = 0; n < CCharaStatus::kWords; ++n) qvk::NPutLE32(abyOwnStatus + 4 * n, pField->GetStatus().GetWord(n));
  ReadBtlMemberRecord(pRecord, info, bOwn && pField != nullptr ? abyOwnStatus : nullptr);
  // These follow the record read so that the caller's values are the ones Create sees.
  info.bOwn = bOwn;
  info.dwFloorId = dwFloorId;
  info.qwBattleId = qwBattleId;
  if (bOwn && pField != nullptr) info.dwOwnWord = pField->m_dwFloorId;
  CBtlActorCl* pActor = pBattle->GetActors()->Create(info);
  if (pActor != nullptr) {
    CDispEquipCl equip;
    const uint8_t byFlag = ReadBtlMemberEquip(pRecord, equip);
    pActor->SetEquipment(equip, byFlag);
  }
  // The field actor learns of the battle only once the battle actor exists. The eight bytes read
  // at offset 36 mean pRecord must reach at least 44 bytes.
  if (pActor != nullptr && pField != nullptr) pField->SetBattle(qwBattleId, qvk::NGetLE64(pRecord + 36));
  return pActor;
}

bool CPlayStateHooksCl::HasBattle(uint32_t dwFloorId, uint64_t qwBattleId) {
  return FindBattleInstance(dwFloorId, qwBattleId, false) != nullptr;
}

CBtlActorCl* CPlayStateHooksCl::FindBattleActor(uint32_t dwFloorId, uint64_t qwBattleId, uint64_t qwId) {
  // The :: picks the free function; the plain name would find this member.
  return ::FindBattleActor(dwFloorId, qwBattleId, qwId, false);
}

void CPlayStateHooksCl::ApplyBattleRecord(CBtlActorCl* pActor, uint16_t ushId, const uint8_t* pRecord,
                                          size_t uSize, bool bOwn) {
  if (pActor != nullptr && ushId == CBtlChainDisplay::kRecordId) ApplyChainRecord(pRecord, uSize);
  // Longer records pass; shorter ones are dropped before ReadBtlActRecord reads them.
  if (pActor == nullptr || ushId != kBtlActRecordId || uSize < kBtlActRecordSize) return;
  const t_BtlActReq req = ReadBtlActRecord(pRecord);
  // The record's target is not applied to the own actor here.
  if (!bOwn) pActor->SetTargetUid(req.qwTarget);
  pActor->PlayRequest(req, false);
}

void CPlayStateHooksCl::ShowBattleNumber(CBtlActorCl* pActor, int /*nGauge*/, int32_t nAmount, uint32_t dwFlags,
                                         uint32_t dwStyle) {
  constexpr float kSideShift = 0.3f;
  constexpr float kLabelRise = 20.0f;
  constexpr uint32_t kMissBit = 1u << 4, kGainBit = 1u << 2, kLossBit = 1u << 1;
  constexpr uint32_t kFacingRight = 6;
  CBtlActorManagerCl* pActors = pActor != nullptr ? pActor->GetManager() : nullptr;
  CBattleInstanceCl* pBattle = pActors != nullptr ? pActors->GetInstance() : nullptr;
  CBtlDamageFont* pFont = pBattle != nullptr ? pBattle->GetDamageFont() : nullptr;
  if (pFont == nullptr) return;
  // Three tenths of the width to one side: an actor 100 wide shifts the number by 30, to the right
  // for side 6 and to the left otherwise.
  const float fShift = kSideShift * static_cast<float>(pActor->m_nWidth);
  const float x = pActor->m_fX + (pActor->GetSide() == kFacingRight ? fShift : -fShift);
  // y grows downward, so subtracting lifts the number: a height of 120 puts it 80 above m_fY.
  const float y = pActor->m_fY - static_cast<float>(pActor->m_nHeight) / 2.0f - kLabelRise;
  const CBtlActorCl* pOwn = pActors->GetOwn();
  const bool bSameSide = pOwn != nullptr && pOwn->GetSide() == pActor->GetSide();
  // Widened to 64 bits first, because the lowest int32_t has no positive counterpart and the
  // product with 10 below could overflow.
  const int64_t nMagnitude = nAmount < 0 ? -static_cast<int64_t>(nAmount) : nAmount;
  // A loss of at least a tenth of the gauge is big: with a maximum of 5000, -500 is and -499 is
  // not.
  const bool bBig = nAmount < 0 && nMagnitude * 10 >= pActor->GetGaugeMax();
  // The gain bit wins when both are set, so flags of 6 give 1.
  const int32_t nSign = (dwFlags & kGainBit) != 0 ? 1 : (dwFlags & kLossBit) != 0 ? -1 : 0;
  const std::string digits = std::to_string(nMagnitude);
  pFont->AddDamage(x, y, std::u16string(digits.begin(), digits.end()), bSameSide, nAmount < 0,
                   (dwFlags & kMissBit) != 0, bBig, nSign, static_cast<int32_t>(dwStyle));
}

void CPlayHooksCl::SetBattleDispEquip(CActorCl& actor, const CDispEquipCl& equip, uint8_t byFlag) {
  if (CBtlActorCl* pActor = ::FindBattleActor(actor.m_dwFloorId, actor.m_qwBattleId, actor.m_qwUid, false))
    pActor->SetEquipment(equip, byFlag);
}

// The action steps the facing on, so it takes the side too.
void CPlayStateHooksCl::SetSide(CBtlActorCl* pActor, uint8_t bySide) {
  if (pActor == nullptr) return;
  pActor->SetSide(bySide);
  if (pActor->GetAction() != nullptr) pActor->GetAction()->SetDir(bySide);
}

// Records 121 and 123 add to the battle's two totals that the result shows.
void CPlayStateHooksCl::AddBattleCounter(CBtlActorCl* pActor, int nCounter, int32_t nValue) {
  if (pActor == nullptr) return;
  if (nCounter == 0)
    pActor->AddResultValue1(nValue);
  else
    pActor->AddResultValue2(nValue);
}

void CPlayStateHooksCl::SetBattleValue(CBtlActorCl* pActor, uint32_t dwValue) {
  if (pActor != nullptr) pActor->PlayEffect(dwValue);
}

void CPlayStateHooksCl::SetFrameSpeed(CBtlActorCl* pActor, float fSpeed) {
  if (pActor != nullptr) pActor->SetFrameSpeed(fSpeed);
}

// The speed words are percentages added to the base speed, the sum held
// between none and double.
void CPlayStateHooksCl::UpdateActionSpeed(CBtlActorCl* pActor) {
  if (pActor == nullptr || pActor->GetAction() == nullptr) return;
  const CCharaStatus& status = pActor->GetStatus();
  // The words are read as signed, so a percentage can slow the action: 30 and -50 sum to -20 and
  // give a factor of 0.8.
  const float fPercent = static_cast<float>(static_cast<int32_t>(status.GetWord(kSpeedWordA)) +
                                            static_cast<int32_t>(status.GetWord(kSpeedWordB)));
  const float fFactor = std::clamp(fPercent * 0.01f + 1.0f, 0.0f, 2.0f);
  // Scaled from the actor's own m_fSpeed, not from the action's current speed, so repeated calls
  // do not build up.
  pActor->GetAction()->SetSpeed(fFactor * pActor->m_fSpeed);
}
