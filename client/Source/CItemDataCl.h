// The items worn: owned item records by equipment place number (place 0 is
// never stored).
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "CItemRecordCl.h"

class CItemDataCl {
 public:
  // Stores the record under the place. A record held there before is
  // deleted (bDeleteOld) or handed back. Place 0 stores nothing (the record
  // is deleted) and answers null.
  std::unique_ptr<CItemRecordCl> Put(uint32_t dwPlace, std::unique_ptr<CItemRecordCl> pRecord, bool bDeleteOld);
  CItemRecordCl* FindByPlace(uint32_t dwPlace) const;
  CItemRecordCl* FindItem(const t_ItemKey& key) const;
  // The place of the item, 0 when absent.
  uint32_t FindPlace(const t_ItemKey& key) const;
  std::unique_ptr<CItemRecordCl> RemoveByKey(const t_ItemKey& key);
  bool DeleteByKey(const t_ItemKey& key);
  void Clear() { m_Items.clear(); }
  size_t Count() const { return m_Items.size(); }
  // By place number.
  const std::map<uint32_t, std::unique_ptr<CItemRecordCl>>& Items() const { return m_Items; }

 private:
  std::map<uint32_t, std::unique_ptr<CItemRecordCl>> m_Items;
};
