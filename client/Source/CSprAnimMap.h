// A cache of sprite-animation files ("ANMD"), loose below the file system's
// root or members of packed archives, shared between users by name. Each
// owner (effects, title, cursors, every character resource set…) has its
// own. Loads run at once or through the file system's queue and the archive
// map's. Main thread only.
#pragma once

#include "CSprAnimData.h"
#include "TNamedRegistry.h"

#include <cstdint>
#include <string>

class CPkdKeepMap;
namespace qvk {
class CNFileSys;
class CNPkdFileMap;
}  // namespace qvk

class CSprAnimMap {
 public:
  CSprAnimMap() = default;
  ~CSprAnimMap();
  CSprAnimMap(const CSprAnimMap&) = delete;
  CSprAnimMap& operator=(const CSprAnimMap&) = delete;

  // Stores the services (any may be null); true.
  bool Init(qvk::CNFileSys* pFileSys, qvk::CNPkdFileMap* pPkdMap, bool bSyncLoad, CPkdKeepMap* pKeep);
  // The entry of the file (a member of the archive when one is named) with
  // one use for the caller, into *ppOut; null for no name or a load that
  // failed at once. Shared requests reuse the entry of the same name.
  void Get(CSprAnimData** ppOut, const char* pszFileName, const char* pszArchiveName, bool bShared);
  // Forgets every entry (entries still held live on) and the services but
  // the keeper.
  void Clear();
  // Forgets every entry and keeps the services.
  void ForgetEntries();
  size_t GetEntryNum() const { return m_Entries.Size(); }
  // The key an entry is registered under; empty when not in the cache.
  std::string GetEntryKey(const CSprAnimData* pData) const { return m_Entries.KeyOf(pData); }

 private:
  friend class CSprAnimData;

  qvk::CNFileSys* m_pFileSys = nullptr;
  qvk::CNPkdFileMap* m_pPkdMap = nullptr;
  CPkdKeepMap* m_pKeep = nullptr;
  bool m_bSyncLoad = false;
  TNamedRegistry<CSprAnimData> m_Entries;
};
