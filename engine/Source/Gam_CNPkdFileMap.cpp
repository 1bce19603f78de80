/*
 * Loads archives through the shared file map base, adding a key. Create stores the key, NewRecord
 * passes it to each new handle, and OnPkdLoaded gives the finished request's data to that handle.
 * Create must therefore come before the first load.
 */
#include "Gam_CNPkdFileMap.h"

#include "Sys_CustomAssert.h"

namespace qvk {

namespace {
// Running number of unique loads, for the whole process.
int s_nUniqueNo = 0;
}  // namespace

CNPkdFileMap::CNPkdFileMap()
    : CNFileMapBase("pkdfilemap:%s", "pkdfilemap:%s-%d", &s_nUniqueNo, &CNPkdFileMap::OnPkdLoaded) {}

bool CNPkdFileMap::Create(CNFileSys* pFileSys, const char* pszKey) {
  // A null key is stored as an empty string.
  m_strKey = pszKey ? pszKey : "";
  return CNFileMapBase::Create(pFileSys);
}

void CNPkdFileMap::LoadPkd(CNPkdFileHandle** ppOut, const char* pszName, bool bShared,
                           NPkdFileCallback pCallback, void* pValue, bool bImmediate) {
  LoadInto(ppOut, pszName, bShared, pCallback, pValue, bImmediate);
}

CNFileMapRecord* CNPkdFileMap::NewRecord(const char* pszName) {
  return new CNPkdFileHandle(this, pszName, m_strKey);
}

void CNPkdFileMap::OnPkdLoaded(CNFileSys*, CNFsQueue* pQueue, uint32_t) {
  // The downcast holds because NewRecord creates nothing but CNPkdFileHandle objects.
  auto* pPkdFileHandle = static_cast<CNPkdFileHandle*>(GetRequestRecord(pQueue));
  NASSERT(pPkdFileHandle != 0);
  if (pPkdFileHandle) pPkdFileHandle->OnLoaded(pQueue->GetHandle());
}

}  // namespace qvk
