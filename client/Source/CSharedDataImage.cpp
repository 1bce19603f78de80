/*
 * Holds one counted handle to a file loaded through the shared-file map. Open requests the file,
 * PollData is asked until it no longer gives 0, and the bytes can then be read.
 */
#include "CSharedDataImage.h"

#include <Gam_CNSharedFileMap.h>
#include <Sys_NFileFunc.h>

void CSharedDataImage::Release() {
  if (m_pHandle) m_pHandle->Release();
  m_pHandle = nullptr;
  m_pMap = nullptr;
  m_strName.clear();
  m_bError = false;
}

bool CSharedDataImage::Open(const char* pszName, qvk::CNSharedFileMap* pMap, bool bWait) {
  // Drops the earlier handle first, so a request that fails leaves no old bytes behind.
  Release();
  if (!pMap || IsStrEmpty(pszName)) return false;
  m_pMap = pMap;
  m_strName = pszName;
  pMap->LoadFile(&m_pHandle, pszName, true, nullptr, nullptr, bWait);
  if (!m_pHandle) m_bError = true;
  return m_pHandle != nullptr;
}

int32_t CSharedDataImage::PollData() {
  if (m_bError) return -1;
  if (!m_pHandle) return 1;
  if (m_pHandle->IsFailed()) {
    // Keeps the failure: later polls give -1 without asking the handle, until Release or Open
    // clears it.
    m_bError = true;
    return -1;
  }
  return m_pHandle->GetData() ? 1 : 0;
}

uint8_t* CSharedDataImage::GetData() const {
  // The shared file owns its bytes in writable memory; its users agree on
  // the one flag they may set.
  return m_pHandle ? const_cast<uint8_t*>(m_pHandle->GetData()) : nullptr;
}

uint32_t CSharedDataImage::GetSize() const {
  return m_pHandle && m_pHandle->GetData() ? m_pHandle->GetSize() : 0;
}
