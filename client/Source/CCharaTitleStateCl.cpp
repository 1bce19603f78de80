/*
 * Keeps a character's owned titles, personal title and selection. SetFromChunk rebuilds all three
 * from a record, through AddTitle and SetPersonal, while the other methods change them singly.
 * IsOwned is the common test behind AddTitle and Select, and it answers for title 1 from the
 * personal title instead of the list.
 */
#include "CCharaTitleStateCl.h"

#include "RecordFields.h"
#include "t_ChunkDataHead.h"

#include <algorithm>

using namespace recfield;

bool CCharaTitleStateCl::SetFromChunk(const uint8_t* r, size_t uSize) {
  if (t_ChunkDataHead::GetId(r) != 226 || uSize < kListRecordSize) return false;
  m_Owned.clear();
  // Without owner words the old personal title counts as absent, even if the record brings no new
  // one.
  m_Personal.m_dwOwner1 = 0;
  m_Personal.m_dwOwner2 = 0;
  // The count is capped by the room left: a record of 60 bytes yields at most (60 - 36) / 12 = 2
  // titles, even if it claims 5.
  const size_t uTitles = std::min<size_t>(U32(r, 8), (uSize - kListRecordSize) / 12);
  for (size_t i = 0; i < uTitles; ++i) {
    const size_t uAt = kListRecordSize + 12 * i;
    AddTitle(U32(r, uAt), U32(r, uAt + 4), U32(r, uAt + 8));
  }
  const uint32_t dwOwner1 = U32(r, 12);
  const uint32_t dwOwner2 = U32(r, 16);
  const size_t uTextB = U32(r, 20);
  const size_t uTextA = U32(r, 24);
  if ((dwOwner1 != 0 || dwOwner2 != 0) && uTextA >= 2) {
    // Uses the record's own count, not the capped one, because the texts follow the full list: 2
    // titles put text B at byte 60.
    const size_t uAt = kListRecordSize + 12 * size_t{U32(r, 8)};
    SetPersonal(dwOwner1, dwOwner2, TextN(r, uSize, uAt, uTextB), TextN(r, uSize, uAt + 2 * uTextB, uTextA),
                U32(r, 28), U32(r, 32));
  }
  // Set directly, since Select could refuse the new id while an older selection stands.
  m_dwSelected = U32(r, 4);
  return true;
}

bool CCharaTitleStateCl::AddTitle(uint32_t dwId, uint32_t dwWord1, uint32_t dwWord2) {
  if (dwId == 0 || dwId == kPersonalTitle) return false;
  if (!IsOwned(dwId)) m_Owned.push_back({dwId, dwWord1, dwWord2});
  return true;
}

bool CCharaTitleStateCl::RemoveTitle(uint32_t dwId) {
  if (dwId == 0) return false;
  // Done before the ownership tests, so the selection drops to 0 even when the call then answers
  // false.
  if (dwId == m_dwSelected) m_dwSelected = 0;
  if (dwId == kPersonalTitle) {
    if (!m_Personal.IsPresent()) return false;
    m_Personal.m_dwOwner1 = 0;
    m_Personal.m_dwOwner2 = 0;
    return true;
  }
  auto it = std::find_if(m_Owned.begin(), m_Owned.end(), [&](const t_OwnedTitle& t) { return t.m_dwId == dwId; });
  if (it == m_Owned.end()) return false;
  m_Owned.erase(it);
  return true;
}

bool CCharaTitleStateCl::IsOwned(uint32_t dwId) const {
  if (dwId == 0) return false;
  if (dwId == kPersonalTitle) return m_Personal.IsPresent();
  return std::any_of(m_Owned.begin(), m_Owned.end(), [&](const t_OwnedTitle& t) { return t.m_dwId == dwId; });
}

bool CCharaTitleStateCl::SetPersonal(uint32_t dwOwner1, uint32_t dwOwner2, const std::u16string& textB,
                                     const std::u16string& textA, uint32_t dwValue1, uint32_t dwValue2,
                                     const std::u16string& textC) {
  // Replaces every field, so a call without textC, as in SetFromChunk, empties the third text.
  m_Personal = {textA, textB, dwOwner1, dwOwner2, dwValue1, dwValue2, textC};
  return m_Personal.IsPresent();
}

bool CCharaTitleStateCl::Select(uint32_t dwId) {
  if (m_dwSelected != 0 && !IsOwned(dwId)) return false;
  m_dwSelected = dwId;
  return true;
}
