/*
 * Fills the table through LoadTable, with ReadEntry turning each entry into an id and a name.
 */
#include "CIdTable.h"

namespace {
bool ReadEntry(const CDataImage& image, uint32_t nEntry, t_IdRecord* pRecord) {
  // The name is looked up from offset 4, after the 32-bit id; without one the entry is refused.
  const char* name = image.StringAt(nEntry + 4);
  if (!name) return false;
  *pRecord = {static_cast<int32_t>(image.Read32(nEntry)), name};
  return true;
}
}  // namespace

bool CIdTable::Load(const char* pszPath) {
  return LoadTable(pszPath, RelocateIdtbImage, 8, ReadEntry);
}
