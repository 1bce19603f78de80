/*
 * Represents one loaded archive and gives access to its members. TakeLoad opens the bytes once and
 * maps member names to indices; after that, GetFileData goes from name to index to data, building
 * a light image object over the same bytes for each access.
 */
#include "Gam_CNPkdFileHandle.h"

#include "Gam_CNPkdFileMap.h"
#include "Sys_CustomAssert.h"

namespace qvk {

// Names that differ only in case compare as equal.
bool CNPkdFileHandle::t_NoCaseLess::operator()(const std::string& a, const std::string& b) const {
  return _stricmp(a.c_str(), b.c_str()) < 0;
}

CNPkdFileHandle::CNPkdFileHandle(CNPkdFileMap* pMap, const char* pszName, const std::string& strKey)
    : CNFileMapRecord(pMap, pszName), m_strKey(strKey) {}

CNPkdImage CNPkdFileHandle::GetImage() const {
  return CNPkdImage(m_pImage, GetSize());
}

bool CNPkdFileHandle::TakeLoad(CNFileHandle* pHandle) {
  // The base class has to take the load first, as the image is built from its data and size.
  CNFileMapRecord::TakeLoad(pHandle);
  CNPkdImage image(GetMutableData(), GetSize());
  m_dwFailure = image.Open(m_strKey.c_str());
  // With a bad head m_pImage stays unset, so every lookup fails. Other failures keep the image but
  // leave the name map empty.
  if (m_dwFailure == NPKD_FAIL_HEAD) return false;
  m_pImage = GetMutableData();
  // A member that differs fails the whole archive, so only a sound one
  // gives names.
  if (m_dwFailure == NPKD_FAIL_NONE) {
    for (uint32_t i = 0; i < image.GetEntryCount(); ++i) m_MemberMap.emplace(image.GetEntryName(i), i);
  }
  return true;
}

int CNPkdFileHandle::FindEntry(const char* pszFileName) const {
  NASSERT(pszFileName != 0 && pszFileName[0] != '\0');
  if (!(pszFileName != 0 && pszFileName[0] != '\0') || !IsReady() || !m_pImage) return -1;
  const auto it = m_MemberMap.find(pszFileName);
  return it == m_MemberMap.end() ? -1 : it->second;
}

const BYTE* CNPkdFileHandle::GetEntryData(int nIndex, uint32_t* pdwSize) const {
  // Zeroed up front, so each failing return also reports size 0.
  if (pdwSize) *pdwSize = 0;
  if (IsFailed() || !m_pImage) return nullptr;
  const CNPkdImage image = GetImage();
  if (nIndex < 0 || static_cast<uint32_t>(nIndex) >= image.GetEntryCount()) {
    NASSERT(0);
    return nullptr;
  }
  const BYTE* pData = image.GetEntryData(nIndex);
  if (pData && pdwSize) *pdwSize = image.GetEntryDataSize(nIndex);
  return pData;
}

const BYTE* CNPkdFileHandle::GetFileData(const char* pszFileName, uint32_t* pdwSize) const {
  const int nIndex = FindEntry(pszFileName);
  if (nIndex < 0) {
    if (pdwSize) *pdwSize = 0;
    return nullptr;
  }
  return GetEntryData(nIndex, pdwSize);
}

}  // namespace qvk
