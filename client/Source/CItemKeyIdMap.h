// Short local ids for item keys (all zero means no item), given out from 1
// upwards and never reused.
#pragma once

#include "ItemKey.h"

#include <cstdint>
#include <map>

class CItemKeyIdMap {
 public:
  // The key's id, given a new one when it has none: 0 for the zero key and
  // once the ids are exhausted.
  uint32_t GetOrAddId(const t_ItemKey& key);
  // The key's id; 0 for a key without one.
  uint32_t FindId(const t_ItemKey& key) const;
  // The id's key; the zero key for an id not given out.
  t_ItemKey GetKey(uint32_t nId) const;

 private:
  std::map<uint32_t, t_ItemKey> m_IdToKey;
  std::map<t_ItemKey, uint32_t> m_KeyToId;
  uint32_t m_nNextId = 1;
};
