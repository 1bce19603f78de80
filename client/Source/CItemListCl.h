// An ordered list of owned item records (inventory, bank, basket, a side of
// a trade) with the capacity the server grants. The list never refuses an
// item for the limit: the windows compare the count with it first.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CItemRecordCl.h"

class CItemListCl {
 public:
  static constexpr int32_t kNoLimit = 0x7FFFFFFF;

  // Inserts before the item at nIndex (-1 or an index past the end
  // appends) and answers the index; -1, with the record deleted, for a null
  // record, another negative index or a non-zero key already in the list.
  int Insert(int nIndex, std::unique_ptr<CItemRecordCl> pRecord);
  CItemRecordCl* GetAt(int nIndex) const;
  // Null (or -1) for an all-zero key or one not in the list.
  CItemRecordCl* FindByKey(const t_ItemKey& key) const;
  int IndexOfKey(const t_ItemKey& key) const;
  // The first index after nAfter (-1: from the start) whose definition id,
  // respectively display name, matches; -1 when none.
  int FindIndexBySrcId(uint32_t dwSrcId, int nAfter) const;
  int FindByName(const std::u16string& name, int nAfter) const;
  // The counts of the items of that display name, each at least 1.
  int32_t CountByName(const std::u16string& name) const;
  // Unlinks and hands back the record.
  std::unique_ptr<CItemRecordCl> RemoveByKey(const t_ItemKey& key);
  bool RemoveAt(int nIndex);
  bool DeleteByKey(const t_ItemKey& key);
  // Deletes every record; the limit stays.
  void DeleteAll() { m_Items.clear(); }
  // Exchanges records and limits.
  void Swap(CItemListCl& other);

  uint32_t Count() const { return static_cast<uint32_t>(m_Items.size()); }
  int32_t m_nLimit = kNoLimit;

 private:
  std::vector<std::unique_ptr<CItemRecordCl>> m_Items;
};
