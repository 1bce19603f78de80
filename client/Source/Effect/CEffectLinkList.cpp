/*
 * Keeps counted references to effects in the order they were added, so the find methods answer the
 * earliest match. Entries whose object finished by itself stay until RemoveFinished runs.
 */
#include "CEffectLinkList.h"

#include <algorithm>

void CEffectLinkList::Add(const CEffectObjRef& ref, uint32_t uTag, uint32_t uWord1, uint32_t uWord2) {
  if (ref) m_Entries.push_back({ref, uTag, {uWord1, uWord2}});
}

void CEffectLinkList::Clear(bool bFinish) {
  std::vector<t_Entry> entries;
  entries.swap(m_Entries);  // a finish that reaches back here sees an empty list
  if (bFinish)
    for (t_Entry& entry : entries)
      if (entry.m_ref) entry.m_ref->Finish();
}

void CEffectLinkList::RemoveFinished() {
  m_Entries.erase(std::remove_if(m_Entries.begin(), m_Entries.end(),
                                 [](const t_Entry& e) { return !e.m_ref || e.m_ref->m_bFinished != 0; }),
                  m_Entries.end());
}

void CEffectLinkList::FinishById(uint32_t uRunId) {
  const auto it = std::find_if(m_Entries.begin(), m_Entries.end(),
                               [uRunId](const t_Entry& e) { return e.m_ref && e.m_ref->m_uId == uRunId; });
  if (it == m_Entries.end()) return;
  // This copy keeps the object alive once its entry is gone; erasing first means a finish that
  // reaches back here no longer finds the entry.
  CEffectObjRef ref = it->m_ref;
  m_Entries.erase(it);
  ref->Finish();
}

// The answer refers into m_Entries, so it holds only until the list changes; copy it to keep the
// effect.
const CEffectObjRef& CEffectLinkList::FindById(uint32_t uRunId) const {
  for (const t_Entry& e : m_Entries)
    if (e.m_ref && e.m_ref->m_uId == uRunId) return e.m_ref;
  return m_Empty;
}

const CEffectObjRef& CEffectLinkList::FindByTag(uint32_t uTag) const {
  for (const t_Entry& e : m_Entries)
    if (e.m_ref && e.m_uTag == uTag) return e.m_ref;
  return m_Empty;
}
