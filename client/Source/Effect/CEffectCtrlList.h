// A plain list of started effects with a caller's tag, flag and four words,
// kept to learn later which of the caller's effects still run.
#pragma once

#include "CEffectObj.h"

#include <cstdint>
#include <vector>

class CEffectCtrlList {
 public:
  struct t_Entry {
    uint32_t m_uTag = 0;
    CEffectObjRef m_ref;
    uint8_t m_byFlag = 0;
    uint32_t m_auWords[4] = {};
  };
  // A running entry as CollectRunning reports it (the object is not counted).
  struct t_Snapshot {
    uint32_t m_uTag = 0;
    CEffectObj* m_pObj = nullptr;
    uint8_t m_byFlag = 0;
    uint32_t m_auWords[4] = {};
  };

  void Add(uint32_t uTag, const CEffectObjRef& ref, uint8_t byFlag, const uint32_t (&words)[4]);
  // Drops finished and empty entries; the tags that no entry keeps any
  // more go to pTags when given.
  void Prune(std::vector<uint32_t>* pTags);
  // Appends every entry whose effect is set and not finished.
  void CollectRunning(std::vector<t_Snapshot>& out) const;
  void Clear() { m_Entries.clear(); }
  size_t GetCount() const { return m_Entries.size(); }

 private:
  std::vector<t_Entry> m_Entries;
};
