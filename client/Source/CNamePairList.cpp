/*
 * Copies each 8-byte image entry, two string references 4 bytes apart, into an owned pair; an
 * entry missing either string is refused.
 */
#include "CNamePairList.h"

#include "DataImage.h"

namespace {
bool ReadEntry(const CDataImage& image, uint32_t nEntry, std::pair<std::string, std::string>* pPair) {
  const char* type = image.StringAt(nEntry);
  const char* set = image.StringAt(nEntry + 4);
  if (!type || !set) return false;
  *pPair = {type, set};
  return true;
}
}  // namespace

bool CNamePairList::Load(const char* pszPath) {
  return ReadDataImageEntries(pszPath, RelocateNntbImage, 8, ReadEntry, &m_Pairs);
}
