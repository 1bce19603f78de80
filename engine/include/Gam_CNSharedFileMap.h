// Keeps whole files in memory once per name ("sharedfilemap:%s") for many
// users, loaded through the file system. Main thread only.
#pragma once

#include "Gam_CNFileMapBase.h"
#include "Gam_CNSharedFileHandle.h"

namespace qvk {

class CNSharedFileMap : public CNFileMapBase {
 public:
  CNSharedFileMap();

  // The file's record with one reference for the caller into *ppOut, or
  // null when the load could not be requested. bShared reuses the record
  // of the same name; bImmediate loads on the calling thread. The callback
  // runs once the bytes are there (at once when they already are).
  void LoadFile(CNSharedFileHandle** ppOut, const char* pszName, bool bShared, NSharedFileCallback pCallback,
                void* pValue, bool bImmediate);

 protected:
  CNFileMapRecord* NewRecord(const char* pszName) override;

 private:
  static void OnFileLoaded(CNFileSys* pFileSys, CNFsQueue* pQueue, uint32_t dwValue);
};

}  // namespace qvk
