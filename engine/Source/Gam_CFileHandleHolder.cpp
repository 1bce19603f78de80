/*
 * Gives a holder one counted reference to a file handle, taken on assignment and dropped on
 * release or destruction.
 */
#include "Gam_CFileHandleHolder.h"

#include "Gam_CNFileSys.h"

CFileHandleHolder::~CFileHandleHolder() {
  ReleaseFileHandle(*this);
}

CFileHandleHolder& AssignFileHandle(CFileHandleHolder& holder, qvk::CNFileHandle* pHandle) {
  // Releasing first could delete the very handle being assigned.
  if (holder.m_pHandle == pHandle) return holder;
  ReleaseFileHandle(holder);
  holder.m_pHandle = pHandle;
  if (pHandle) pHandle->AddRef();
  return holder;
}

void ReleaseFileHandle(CFileHandleHolder& holder) {
  if (holder.m_pHandle) holder.m_pHandle->Release();
  holder.m_pHandle = nullptr;
}

void CancelFileRequest(CFileHandleHolder& holder) {
  // Completed requests have nothing left to cancel.
  if (holder.m_pHandle && holder.m_pHandle->GetStatus() < qvk::FS_STATUS_COMPLETE)
    holder.m_pHandle->GetFileSys()->ReleaseRequest(holder.m_pHandle);
  ReleaseFileHandle(holder);
}
