// Keeps packed archives in memory once per name ("pkdfilemap:%s") for many
// users: loaded through the file system, checked, deciphered with the key
// its creator gives, their members' digests compared. Main thread only.
#pragma once

#include "Gam_CNFileMapBase.h"
#include "Gam_CNPkdFileHandle.h"

#include <string>

namespace qvk {

class CNPkdFileMap : public CNFileMapBase {
 public:
  CNPkdFileMap();

  // Stores the file system and the archive key (the program's setting); true.
  bool Create(CNFileSys* pFileSys, const char* pszKey);
  // As CNSharedFileMap::LoadFile, for archives: the callback runs once the
  // archive is loaded and sound (or its members failed their digests).
  void LoadPkd(CNPkdFileHandle** ppOut, const char* pszName, bool bShared, NPkdFileCallback pCallback,
               void* pValue, bool bImmediate);

 protected:
  CNFileMapRecord* NewRecord(const char* pszName) override;

 private:
  static void OnPkdLoaded(CNFileSys* pFileSys, CNFsQueue* pQueue, uint32_t dwValue);

  std::string m_strKey;
};

}  // namespace qvk
