// Sprite animations registered under integer ids (archive, animation file,
// image bank, flip bits), shown one at a time through one instance that
// loops for ever. The animated cursor and the tables of target marks keep
// one each. Main thread only.
#pragma once

#include "CSprAnim.h"
#include "CSprAnimMap.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CImageBankMap;

class CSprAnimIdMap {
 public:
  CSprAnimIdMap() = default;
  ~CSprAnimIdMap() { Release(); }
  CSprAnimIdMap(const CSprAnimIdMap&) = delete;
  CSprAnimIdMap& operator=(const CSprAnimIdMap&) = delete;

  // False without a file system or a bank map; else empties the map, drops
  // the instance and starts a queued cache of its own.
  bool Init(qvk::CNFileSys* pFileSys, qvk::CNPkdFileMap* pPkdMap, CImageBankMap* pBankMap);
  // False for an id registered already (the first entry stays); nothing loads yet.
  bool Register(int32_t nId, const char* pszArchive, const char* pszAnim, const char* pszBank,
                uint32_t dwFlip);
  // Shows the id's animation from time 0 (creating the instance first); an
  // unknown id, or a bank or file that is missing, resets the instance: false.
  bool Show(int32_t nId);
  // One step of the instance's clock and its loading, when it exists.
  void Update();
  // Deletes the instance; the ids and what they loaded stay.
  void Hide() { m_pInstance.reset(); }
  // Empties the map, deletes the instance and the cache.
  void Release();
  // Null until the first Show.
  CSprAnim* GetInstance() const { return m_pInstance.get(); }

 private:
  struct t_Entry {
    std::string strArchive, strAnim, strBank;
    uint32_t dwFlip = 0;
    // Kept once loaded, so that showing the id again reuses them.
    CSprAnimData* pData = nullptr;
    CImageBankHandle* pBank = nullptr;
  };
  static void Forget(t_Entry& entry);

  qvk::CNFileSys* m_pFileSys = nullptr;
  qvk::CNPkdFileMap* m_pPkdMap = nullptr;
  CImageBankMap* m_pBankMap = nullptr;
  std::unique_ptr<CSprAnimMap> m_pCache;
  std::unique_ptr<CSprAnim> m_pInstance;
  std::map<int32_t, t_Entry> m_Entries;
};
