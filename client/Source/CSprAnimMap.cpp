#include "CSprAnimMap.h"

#include <Sys_ExNameCRC.h>

namespace {

// Running number of unshared keys, for the whole process.
int g_nUniqueNo = 0;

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
  std::string key = "spranimmap:";
  key += inArchive ? std::string(pszArchiveName) + "::" + pszFileName : pszFileName;
  if (!bShared) key += "-" + std::to_string(++g_nUniqueNo);
  const t_Key mapKey{CalcCRCHashVal(key.c_str()), key};
  if (bShared) {
    if (auto found = m_Entries.find(mapKey); found != m_Entries.end()) {
      found->second->AddUse();
      *ppOut = found->second;
      return;
    }
  }
  auto* data = new CSprAnimData(this, pszFileName, inArchive ? pszArchiveName : "");
  m_Entries[mapKey] = data;
  const bool started = inArchive ? data->LoadFromArchive(m_pPkdMap, m_bSyncLoad, m_pKeep)
                                 : data->LoadFile(m_pFileSys, m_bSyncLoad);
  data->AddUse();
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
  for (auto& [key, data] : m_Entries) data->DetachFromMap();
  m_Entries.clear();
}

std::string CSprAnimMap::GetEntryKey(const CSprAnimData* pData) const {
  for (const auto& [key, data] : m_Entries)
    if (data == pData) return key.second;
  return {};
}

void CSprAnimMap::Remove(const CSprAnimData* pData) {
  for (auto it = m_Entries.begin(); it != m_Entries.end(); ++it) {
    if (it->second == pData) {
      m_Entries.erase(it);
      return;
    }
  }
}
