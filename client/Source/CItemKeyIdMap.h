// Short local ids for item keys (16 bytes: two 64-bit words; all zero means
// no item), given out from 1 upwards and never reused.
#pragma once

#include <cstdint>
#include <map>

struct t_ItemKey {
  uint64_t m_qwHigh = 0;
  uint64_t m_qwLow = 0;

  bool IsZero() const { return m_qwHigh == 0 && m_qwLow == 0; }
  bool operator<(const t_ItemKey& other) const {
    return m_qwHigh != other.m_qwHigh ? m_qwHigh < other.m_qwHigh : m_qwLow < other.m_qwLow;
  }
  bool operator==(const t_ItemKey& other) const = default;
};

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
