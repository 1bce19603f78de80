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
  return own->m_pEquipment != nullptr ? own->m_pEquipment->FindItem(key) : nullptr;
}
