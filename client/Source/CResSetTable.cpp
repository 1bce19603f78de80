#include "CResSetTable.h"

namespace {
constexpr uint32_t kEntrySize = 24;
constexpr uint32_t kKindAt = 20;

// The texts of one entry; false when one does not end inside the image.
bool ReadEntry(const CDataImage& image, uint32_t nEntry, t_ResSetRecord* pRecord) {
  std::string* texts[] = {&pRecord->m_strName, &pRecord->m_strFolder, &pRecord->m_strAtdFile,
                          &pRecord->m_strCpdFile};
  for (uint32_t i = 0; i < 4; ++i) {
    const char* text = image.StringAt(nEntry + 4 + 4 * i);
    if (!text) return false;
    *texts[i] = text;
  }
  pRecord->m_iId = static_cast<int32_t>(image.Read32(nEntry));
  pRecord->m_iKind = static_cast<int8_t>(image.Read8(nEntry + kKindAt));
  return true;
}
}  // namespace

bool CResSetTable::Load(const char* pszPath) {
  return LoadTable(pszPath, RelocateCrsdImage, kEntrySize, ReadEntry);
}
