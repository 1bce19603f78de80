/*
 * Gives the file map its shared-file behaviour: it creates the handle records and passes a
 * finished load from the file system queue on to the handle that requested it.
 */
#include "Gam_CNSharedFileMap.h"

#include "Sys_CustomAssert.h"

namespace qvk {

namespace {
// Running number of unique loads, for the whole process.
int s_nUniqueNo = 0;
}  // namespace

CNSharedFileMap::CNSharedFileMap()
    : CNFileMapBase("sharedfilemap:%s", "sharedfilemap:%s-%d", &s_nUniqueNo, &CNSharedFileMap::OnFileLoaded) {
}

void CNSharedFileMap::LoadFile(CNSharedFileHandle** ppOut, const char* pszName, bool bShared,
                               NSharedFileCallback pCallback, void* pValue, bool bImmediate) {
  LoadInto(ppOut, pszName, bShared, pCallback, pValue, bImmediate);
}

CNFileMapRecord* CNSharedFileMap::NewRecord(const char* pszName) {
  return new CNSharedFileHandle(this, pszName);
}

void CNSharedFileMap::OnFileLoaded(CNFileSys*, CNFsQueue* pQueue, uint32_t) {
  // NewRecord returns CNSharedFileHandle objects, which is what this downcast relies on.
  auto* pSharedFileHandle = static_cast<CNSharedFileHandle*>(GetRequestRecord(pQueue));
  NASSERT(pSharedFileHandle != 0);
  if (pSharedFileHandle) pSharedFileHandle->OnLoaded(pQueue->GetHandle());
}

}  // namespace qvk
