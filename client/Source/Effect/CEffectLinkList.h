// Running effects that an owner keeps linked (an actor, a floor, an effect
// holder, a control object's children), each with the caller's tag and two
// words. Find operations answer the list's own empty reference on no match.
#pragma once

#include "CEffectObj.h"

#include <cstdint>
#include <vector>

class CEffectLinkList {
 public:
  struct t_Entry {
    CEffectObjRef m_ref;
    uint32_t m_uTag = 0;
    uint32_t m_auWords[2] = {};
  };

  CEffectLinkList() = default;
  CEffectLinkList(const CEffectLinkList&) = delete;
  CEffectLinkList& operator=(const CEffectLinkList&) = delete;

  // An empty reference adds nothing.
  void Add(const CEffectObjRef& ref, uint32_t uTag, uint32_t uWord1, uint32_t uWord2);
  // Every entry goes; with bFinish each object is finished first.
  void Clear(bool bFinish);
  void RemoveFinished();
  // Finishes and removes the first entry whose object has the run id.
  void FinishById(uint32_t uRunId);
  const CEffectObjRef& FindById(uint32_t uRunId) const;
  const CEffectObjRef& FindByTag(uint32_t uTag) const;

  size_t GetCount() const { return m_Entries.size(); }
  const std::vector<t_Entry>& GetEntries() const { return m_Entries; }

 private:
  std::vector<t_Entry> m_Entries;
  CEffectObjRef m_Empty;
};
