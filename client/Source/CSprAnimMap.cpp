/*
 * Hands out use-counted animation files by name. A request either adds a use to a registered
 * entry, whatever its load state, or creates an entry, registers it and starts its load. An entry
 * unregisters itself when its last use ends, unless the cache has let go of it first.
 */
#include "CSprAnimMap.h"

namespace {

// Running number of unshared keys, for the whole process.
uint32_t g_dwUniqueNo = 0;

}  // namespace

CSprAnimMap::~CSprAnimMap() {
  ForgetEntries();
}

bool CSprAnimMap::Init(qvk::CNFileSys* pFileSys, qvk::CNPkdFileMap* pPkdMap, bool bSyncLoad,
                       CPkdKeepMap* pKeep) {
  m_pFileSys = pFileSys;
  m_pPkdMap = pPkdMap;
  m_bSyncLoad = bSyncLoad;
  m_pKeep = pKeep;
  return true;
}

void CSprAnimMap::Get(CSprAnimData** ppOut, const char* pszFileName, const char* pszArchiveName,
                      bool bShared) {
  *ppOut = nullptr;
  if (!pszFileName || !*pszFileName) return;
  const bool inArchive = pszArchiveName && *pszArchiveName;
  const std::string name = inArchive ? std::string(pszArchiveName) + "::" + pszFileName : pszFileName;
  const auto key = TNamedRegistry<CSprAnimData>::MakeKey("spranimmap:" + name, bShared, &g_dwUniqueNo);
  if (CSprAnimData* found = bShared ? m_Entries.Find(key) : nullptr) {
    found->AddUse();
    *ppOut = found;
    return;
  }
  auto* data = new CSprAnimData(this, pszFileName, inArchive ? pszArchiveName : "");
  m_Entries.Add(key, data);
  const bool started = inArchive ? data->LoadFromArchive(m_pPkdMap, m_bSyncLoad, m_pKeep)
                                 : data->LoadFile(m_pFileSys, m_bSyncLoad);
  data->AddUse();
  // The caller's use is the entry's first, so this Release takes the count from 1 to 0, which
  // unregisters and deletes the entry.
  if (!started) {
    data->Release();
    return;
  }
  *ppOut = data;
}

void CSprAnimMap::Clear() {
  ForgetEntries();
  m_pFileSys = nullptr;
  m_pPkdMap = nullptr;
  m_bSyncLoad = false;
}

void CSprAnimMap::ForgetEntries() {
  // Without the detach, the last Release of an entry still held would reach into a cache that may
  // be gone.
  m_Entries.ForEach([](CSprAnimData* data) { data->DetachFromMap(); });
  m_Entries.Clear();
}
