/*
 * Keeps one loaded file and the callbacks that wait for it. OnLoaded moves the buffer from the
 * handle into the record, drops the handle and runs the callbacks; a callback added once the
 * record is ready runs at once. The last Release takes the record out of its map before deleting
 * it.
 */
#include "Gam_CNFileMapRecord.h"

#include "Gam_CNFileHandle.h"
#include "Gam_CNFileMapBase.h"
#include "Gam_CNFileSys.h"
#include "Sys_CustomAssert.h"

#include <algorithm>

namespace qvk {

CNFileMapRecord::CNFileMapRecord(CNFileMapBase* pMap, const char* pszName)
    : m_strName(pszName), m_pMap(pMap) {}

CNFileMapRecord::~CNFileMapRecord() {
  NASSERT(m_nRefCount == 0);
  if (!m_Handle.IsNull()) {
    // The request may still point at this record: give it up before going.
    m_Handle->GetFileSys()->ReleaseRequest(m_Handle.Get());
    ReleaseFileHandle(m_Handle);
  }
}

int CNFileMapRecord::Release() {
  NASSERT(m_nRefCount > 0);
  if (--m_nRefCount > 0) return m_nRefCount;
  m_nRefCount = 0;
  if (m_pMap) m_pMap->Remove(this);
  delete this;
  return 0;
}

void CNFileMapRecord::AddCallback(const NFileMapCallback& fn, void* pValue) {
  // An empty function is not kept.
  if (fn) m_Callbacks.push_back({fn, pValue});
  if (IsReady()) RunCallbacks();
}

void CNFileMapRecord::RemoveCallback(void* pValue) {
  // Drops each entry with this value, whatever its function.
  std::erase_if(m_Callbacks, [pValue](const t_Callback& c) { return c.pValue == pValue; });
}

void CNFileMapRecord::RunCallbacks() {
  // Taken first, so that a callback may add or remove callbacks safely.
  std::vector<t_Callback> callbacks;
  callbacks.swap(m_Callbacks);
  for (const t_Callback& c : callbacks) c.fn(this, c.pValue);
}

void CNFileMapRecord::CheckLoadError() {
  // Without a handle, or without an error on it, nothing changes.
  if (m_Handle.IsNull() || m_Handle->GetErrorStatus() == 0) return;
  SetLoadFailed();
  ReleaseFileHandle(m_Handle);
}

bool CNFileMapRecord::TakeLoad(CNFileHandle* pHandle) {
  m_dwSize = pHandle->GetDataSize();
  m_pData.reset(pHandle->GetAddress());
  // The record now owns the buffer; without this the handle would free it too.
  pHandle->DetachBuffer();
  return true;
}

void CNFileMapRecord::OnLoaded(CNFileHandle* pHandle) {
  NASSERT(pHandle != 0);
  if (!pHandle) return;
  NASSERT(pHandle->GetAddress() != 0);
  if (!pHandle->GetAddress() || pHandle->GetStatus() == FS_STATUS_CANCEL) return;
  const bool bRun = TakeLoad(pHandle);
  ReleaseFileHandle(m_Handle);
  if (bRun) RunCallbacks();
}

}  // namespace qvk
