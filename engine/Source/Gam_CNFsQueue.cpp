/*
 * Holds one load request: its path, range, status, callback data and, optionally, a raw load
 * buffer that it owns. The status setters and RunLoader take m_Lock because the worker and other
 * threads share the record. Clear returns it to a blank state for reuse.
 */
#include "Gam_CNFsQueue.h"

#include "Sys_CustomAssert.h"

namespace qvk {

CNFsQueue::~CNFsQueue() {
  delete[] m_pbyLoadBuf;
}

const char* CNFsQueue::GetName() const {
  if (m_dwUse == 0) {
    NASSERT(0);
    return nullptr;
  }
  return m_strFullPath.c_str();
}

// Takes ownership. The buffer must come from new[], as Clear and the destructor release it with
// delete[], and an earlier buffer must be gone first.
bool CNFsQueue::SetLoadBuf(BYTE* pbyLoadBuf, uint32_t dwLoadBufSize) {
  NASSERT(m_pbyLoadBuf == 0);
  NASSERT(pbyLoadBuf != 0);
  NASSERT(dwLoadBufSize > 0);
  m_pbyLoadBuf = pbyLoadBuf;
  m_dwLoadBufSize = dwLoadBufSize;
  return pbyLoadBuf != nullptr && dwLoadBufSize > 0;
}

bool CNFsQueue::GetLoadBuf(BYTE** ppbyLoadBuf, uint32_t* pdwLoadBufSize) const {
  if (ppbyLoadBuf) *ppbyLoadBuf = m_pbyLoadBuf;
  if (pdwLoadBufSize) *pdwLoadBufSize = m_dwLoadBufSize;
  return m_pbyLoadBuf != nullptr;
}

void CNFsQueue::Clear() {
  delete[] m_pbyLoadBuf;
  m_pbyLoadBuf = nullptr;
  m_dwLoadBufSize = 0;
  m_dwUse = 0;
  m_strName.clear();
  m_strFullPath.clear();
  m_dwFileID = 0;
  m_dwFileOfs = 0;
  m_dwDataSize = 0;
  m_dwFileSize = 0;
  m_dwStatus = 0;
  m_dwAllocTry = 0;
  m_bCancel = false;
  m_pUserValue = nullptr;
  m_pCallback = nullptr;
  m_dwCallbackValue = 0;
  m_pLoader = nullptr;
  m_dwLoaderValue = 0;
  m_pHandle = nullptr;
  m_pPrev = nullptr;
  m_pNext = nullptr;
}

// Status and sizes change under one lock, so a reader holding it never sees a new status with old
// sizes.
void CNFsQueue::SetResult(uint32_t dwStatus, uint32_t dwDataSize, uint32_t dwFileSize) {
  m_Lock.Lock();
  m_dwStatus = dwStatus;
  m_dwDataSize = dwDataSize;
  m_dwFileSize = dwFileSize;
  m_Lock.Unlock();
}

void CNFsQueue::SetStatus(uint32_t dwStatus) {
  m_Lock.Lock();
  m_dwStatus = dwStatus;
  m_Lock.Unlock();
}

void CNFsQueue::RunLoader(CNFileSys* pFileSys, CNThreadCritSec* pQueueLock) {
  // A negative result from the loader means failure; zero or more counts as loaded.
  if (m_pLoader(pFileSys, pQueueLock, this, m_dwLoaderValue) < 0)
    SetFailed();
  else
    SetStatus(FS_STATUS_PROCESSWAIT);
}

}  // namespace qvk
