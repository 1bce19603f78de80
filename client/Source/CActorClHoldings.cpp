#include "CActorCl.h"

#include "CActionBuffListCl.h"
#include "CCharaTitleStateCl.h"
#include "CDispEquipCl.h"
#include "CItemDataCl.h"
#include "CItemListCl.h"
#include "CTechListCl.h"

#include <new>

namespace {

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
bool CActorCl::CreateBuffList() { return MakeIfMissing(m_pBuffs); }
bool CActorCl::CreateTitleData() { return MakeIfMissing(m_pTitles); }

void CActorCl::SetDispEquip(const CDispEquipCl* pEquip, uint8_t byFlag) {
  m_byDispEquipFlag = byFlag;
  if (pEquip == nullptr || pEquip->Count() == 0) {
    m_pDispEquip.reset();
    return;
  }
  if (MakeIfMissing(m_pDispEquip)) m_pDispEquip->CopyFrom(*pEquip);
}

bool CActorCl::SetTitleData(const CCharaTitleStateCl& titles) {
  if (m_pTitles == nullptr) return false;
  *m_pTitles = titles;
  return true;
}

uint32_t CActorCl::FindItemPlace(const t_ItemKey& key) const {
  if (key.IsZero()) return 0;
  if (m_pItems != nullptr && m_pItems->FindByKey(key) != nullptr) return 2;
  if (m_pEquipment != nullptr && m_pEquipment->FindItem(key) != nullptr) return 4;
  return 0;
}
