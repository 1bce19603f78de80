/*
 * Resets the whole entry before a kind is set, so no field of an earlier kind is left over.
 */
#include "t_ScutEntry.h"

void t_ScutEntry::SetItem(const t_ItemKey& key) {
  *this = {};
  if (key.IsZero()) return;
  m_dwKind = kItem;
  m_ItemKey = key;
}

void t_ScutEntry::SetTech(uint32_t dwTechId) {
  *this = {};
  if (dwTechId == 0) return;
  m_dwKind = kTech;
  m_dwTechId = dwTechId;
}

void t_ScutEntry::SetMacro(uint32_t dwNumber) {
  *this = {};
  // Number 0 is accepted here, unlike a technique id.
  m_dwKind = kMacro;
  m_dwMacroNumber = dwNumber;
}

void t_ScutEntry::SetEmote(uint32_t dwIndex) {
  *this = {};
  m_dwKind = kEmote;
  m_dwEmoteIndex = dwIndex;
}
