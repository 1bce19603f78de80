/*
 * Records started effects in the order they were added and answers later which still run. Add
 * checks nothing and several entries may share a tag, so Prune reports a tag only once its last
 * entry is gone. CollectRunning filters out finished effects by itself and therefore needs no
 * Prune before it.
 */
#include "CEffectCtrlList.h"

#include <algorithm>
#include <iterator>

void CEffectCtrlList::Add(uint32_t uTag, const CEffectObjRef& ref, uint8_t byFlag,
                          const uint32_t (&words)[4]) {
  t_Entry& entry = m_Entries.emplace_back();
  entry.m_uTag = uTag;
  entry.m_ref = ref;
  entry.m_byFlag = byFlag;
  std::copy(std::begin(words), std::end(words), entry.m_auWords);
}

void CEffectCtrlList::Prune(std::vector<uint32_t>* pTags) {
  for (auto it = m_Entries.begin(); it != m_Entries.end();) {
    // Letting go of a finished effect makes its entry an empty one, so the test below covers both
    // cases.
    if (it->m_ref && it->m_ref->m_bFinished != 0) it->m_ref.Release();
    if (it->m_ref) {
      ++it;
      continue;
    }
    // The tag is copied because erase destroys the entry.
    const uint32_t uTag = it->m_uTag;
    it = m_Entries.erase(it);
    // With two finished entries of tag 5, the first removal still finds the other and stays
    // silent; the second reports 5 once. A running entry of tag 5 would hold the report back.
    const bool bTagLeft = std::any_of(m_Entries.begin(), m_Entries.end(),
                                      [uTag](const t_Entry& e) { return e.m_uTag == uTag; });
    if (pTags != nullptr && !bTagLeft) pTags->push_back(uTag);
  }
}

void CEffectCtrlList::CollectRunning(std::vector<t_Snapshot>& out) const {
  for (const t_Entry& entry : m_Entries) {
    if (!entry.m_ref || entry.m_ref->m_bFinished != 0) continue;
    t_Snapshot& snap = out.emplace_back();
    snap.m_uTag = entry.m_uTag;
    // This is a bare pointer, so the caller should use it before a Prune or Clear drops the list's
    // reference.
    snap.m_pObj = entry.m_ref.Get();
    snap.m_byFlag = entry.m_byFlag;
    std::copy(std::begin(entry.m_auWords), std::end(entry.m_auWords), snap.m_auWords);
  }
}
