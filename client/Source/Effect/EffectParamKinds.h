// Applying one parameter record of the effect file (kinds 1 to 120) to an
// element's source parameter.
#pragma once

#include <cstdint>
#include <string>

class CEffectSrcManager;
class CEffectSrcParam;

enum class EffectKindResult {
  Applied,
  Skipped,  // a kind outside 1 to 120, or one of another element class
  Damaged,  // the payload does not lie inside the record
};

// pRecord and nLength are the whole parameter record (its payload at 32).
EffectKindResult ApplyEffectParamKind(CEffectSrcParam& src, const CEffectSrcManager& manager, uint32_t nKind,
                                      uint8_t* pRecord, uint32_t nLength);

// Inserts a key in frame order: a key whose frame is already present is
// dropped, unless bAfterEqual (sound keys), which puts it after the keys of
// that frame.
template <class K, class L>
void InsertEffectKey(L& list, const K& key, bool bAfterEqual) {
  auto it = list.begin();
  while (it != list.end() && it->m_nFrame < key.m_nFrame) ++it;
  if (it != list.end() && it->m_nFrame == key.m_nFrame) {
    if (!bAfterEqual) return;
    while (it != list.end() && it->m_nFrame == key.m_nFrame) ++it;
  }
  list.insert(it, key);
}

// An image name as the manager's bank mode wants it.
std::string EffectImageName(const CEffectSrcManager& manager, const char* pszName);
