/*
 * Holds the buffer and the outcome of one file request. The handle owns the buffer and frees it on
 * replacement or destruction, unless DetachBuffer has let it go first.
 */
#include "Gam_CNFileHandle.h"

#include "Sys_CustomAssert.h"

namespace qvk {

CNFileHandle::~CNFileHandle() {
  NASSERT(m_iRefCnt == 0);
  ReleaseBuffer();
}

uint32_t CNFileHandle::GetErrorStatus() const {
  // Statuses from 6 to FS_STATUS_ERROR_SIZE count as errors; others give 0.
  return m_dwStatus >= 6 && m_dwStatus <= FS_STATUS_ERROR_SIZE ? m_dwStatus : 0;
}

bool CNFileHandle::DetachBuffer() {
  m_pAddress = nullptr;
  return true;
}

void CNFileHandle::ReleaseBuffer() {
  delete[] m_pAddress;
  m_pAddress = nullptr;
}

void CNFileHandle::SetAddress(BYTE* pAddress) {
  ReleaseBuffer();
  m_pAddress = pAddress;
}

void CNFileHandle::SetResult(uint32_t dwStatus, uint32_t dwFileOfs, uint32_t dwDataSize,
                             uint32_t dwFileSize) {
  m_dwStatus = dwStatus;
  m_dwFileOfs = dwFileOfs;
  m_dwDataSize = dwDataSize;
  m_dwFileSize = dwFileSize;
}

}  // namespace qvk
