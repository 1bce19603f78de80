/*
 * Reads the own character's belongings through GsOwnActor; a missing actor or container gives null
 * or 0 instead of an error.
 */
#include "Craft/OwnItemLookup.h"

#include "CActorCl.h"
#include "CItemDataCl.h"
#include "CItemListCl.h"
#include "GsRecvCommon.h"

const CItemRecordCl* FindOwnItem(const t_ItemKey& key) {
  const CActorCl* own = GsOwnActor();
  if (own == nullptr) return nullptr;
  if (own->m_pItems != nullptr)
    if (const CItemRecordCl* item = own->m_pItems->FindByKey(key)) return item;
  // Reached only when the carried items lack the key, so they win over the equipment.
  return own->m_pEquipment != nullptr ? own->m_pEquipment->FindItem(key) : nullptr;
}

int32_t OwnMoneyAmount() {
  const CActorCl* own = GsOwnActor();
  return own != nullptr && own->m_pMoney != nullptr ? static_cast<int32_t>(own->m_pMoney->m_dwAmount) : 0;
}
