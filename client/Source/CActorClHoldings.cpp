/*
 * Creates what an actor holds (money, items, equipment, techniques, buffs, titles) and answers
 * questions from it. Each holding is a pointer that stays null until its Create method has run, so
 * the readers test for null and give 0 or false. Changing the displayed equipment also redresses
 * the look and the sprite, which keeps both in step with it.
 */
#include "CActorCl.h"

#include "Social/CGuildManagerCl.h"

#include "CActionBuffListCl.h"
#include "CCharaTitleStateCl.h"
#include "CDispEquipCl.h"
#include "CItemDataCl.h"
#include "CItemListCl.h"
#include "CTechListCl.h"
#include "t_TechRecord.h"

#include <cstdint>
#include <limits>
#include <new>

namespace {

// The status words a technique's cost reads (32-bit floats): the two values
// its ratio multiplies and the percent that raises the whole.
constexpr size_t kCostBaseWord = 44, kCostBaseWord2 = 48, kCostPercentWord = 81;

// Cut toward zero, held within the 32-bit range (NaN gives 0): the status
// words are the server's, and any float may come.
int32_t TruncClamped(float f) {
  constexpr float kLimit = 2147483648.0f;  // 2^31
  // The comparison is negated so that NaN fails it too and then gives 0. A value of exactly -2^31
  // also lands here and gets the minimum, which is its true value.
  if (!(f > -kLimit)) return f < 0.0f ? std::numeric_limits<int32_t>::min() : 0;
  if (f >= kLimit) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(f);
}

// Makes the holding when it is missing; false when it cannot be had.
template <class T>
bool MakeIfMissing(std::unique_ptr<T>& p) {
  if (p == nullptr) p.reset(new (std::nothrow) T);
  return p != nullptr;
}

}  // namespace

bool CActorCl::CreateMoney() { return MakeIfMissing(m_pMoney); }
bool CActorCl::CreateItemList() { return MakeIfMissing(m_pItems); }
bool CActorCl::CreateEquipMap() { return MakeIfMissing(m_pEquipment); }
bool CActorCl::CreateTechList() { return MakeIfMissing(m_pTechs); }
bool CActorCl::CreateTechList2() { return MakeIfMissing(m_pTechs2); }
bool CActorCl::CreateTechList3() { return MakeIfMissing(m_pTechs3); }
void CActorCl::DeleteTechList3() { m_pTechs3.reset(); }
bool CActorCl::CreateBuffList() { return MakeIfMissing(m_pBuffs); }
bool CActorCl::CreateTitleData() { return MakeIfMissing(m_pTitles); }

// A null or empty set drops the stored one; the two calls at the end still run, so that the actor
// returns to its bare parts.
void CActorCl::SetDispEquip(const CDispEquipCl* pEquip, uint8_t byFlag) {
  m_byDispEquipFlag = byFlag;
  if (pEquip == nullptr || pEquip->Count() == 0)
    m_pDispEquip.reset();
  else if (MakeIfMissing(m_pDispEquip))
    m_pDispEquip->CopyFrom(*pEquip);
  ApplyEquipToLook();
  ApplyEquipToSprite();
}

// Fails until CreateTitleData has made the holding.
bool CActorCl::SetTitleData(const CCharaTitleStateCl& titles) {
  if (m_pTitles == nullptr) return false;
  *m_pTitles = titles;
  return true;
}

// 2 means the item list, 4 the worn equipment and 0 neither. The list is asked first, so it wins
// if both have the key.
uint32_t CActorCl::FindItemPlace(const t_ItemKey& key) const {
  if (key.IsZero()) return 0;
  if (m_pItems != nullptr && m_pItems->FindByKey(key) != nullptr) return 2;
  if (m_pEquipment != nullptr && m_pEquipment->FindItem(key) != nullptr) return 4;
  return 0;
}

int32_t CActorCl::CalcTechValue(const t_TechRecord& tech) const {
  const float fBase = m_Status->GetFloatWord(tech.m_bRatioBase ? kCostBaseWord2 : kCostBaseWord);
  // Summed in 64 bits, as two 32-bit values can overflow. With cost 10, ratio 0.5, status value 30
  // and percent 50 the sum is 25, and 1.5 times that is 37.5, returned as 37.
  const int64_t nSum = int64_t{static_cast<int32_t>(tech.m_dwBaseTpCost)} + TruncClamped(tech.m_fCostRatio * fBase);
  const float fRate = 1.0f + m_Status->GetFloatWord(kCostPercentWord) * 0.01f;
  return TruncClamped(fRate * static_cast<float>(nSum));
}

// The guild's id is given only when the guild named by the equipped card is found, is not
// dissolved and lists this actor with a rank below kRankExpelled.
uint32_t CActorCl::GetSlot16CircleId() const {
  const CItemRecordCl* pCard = GetEquippedCard(*this);
  const CGuildManagerCl* pGuilds = GetGuildManager();
  if (pCard == nullptr || pGuilds == nullptr) return 0;
  const CGuildDataCl* pData = pGuilds->FindGuild(GetCardGuildId(*pCard));
  if (pData == nullptr || pData->m_dwState == CGuildDataCl::kStateDissolved) return 0;
  const CGuildMemberCl* pSelf = pData->FindMember(m_qwUid);
  return pSelf != nullptr && pSelf->Rank() < CGuildMemberCl::kRankExpelled ? pData->m_dwId : 0;
}
