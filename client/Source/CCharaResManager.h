// Every character resource set of the client by resource-set id, with the
// name indexes that turn the names in their tables into ids (part ids,
// motions, directions, part kinds) and the palettes their part tables name,
// numbered from 1 by key ("archive:file", or the file alone).
#pragma once

#include "CCharaPalette.h"
#include "CCharaResSet.h"
#include "CPkdKeepMap.h"

#include <map>
#include <vector>

// Reads a palette: (file system, archive map, archive path or null, file,
// out 256 colours, out archive handle kept for the caller) → bool.
using NPaletteLoader = bool (*)(const qvk::CNFileSys*, qvk::CNPkdFileMap*, const char*, const char*,
                                std::vector<uint32_t>*, qvk::CNPkdFileHandle**);

class CCharaResManager {
 public:
  ~CCharaResManager() { Clear(); }

  // Stores the file system, the archive map and the palette loader (null for
  // none); numbers palettes from 1 again. True.
  bool Init(qvk::CNFileSys* pFileSys, qvk::CNPkdFileMap* pPkdMap, NPaletteLoader pLoader);
  // Destroys every set and palette, empties the indexes, forgets what Init
  // stored. The archives kept stay kept until the manager goes.
  void Clear();

  // False when the name is registered already (and for ids below 1).
  bool RegisterPartIdName(int nId, const char* pszName);
  bool RegisterMotionName(int nId, const char* pszName);
  bool RegisterDirName(int nCode, const char* pszName);
  bool RegisterPartKindName(int nCode, const char* pszName);
  // -1 for a name not registered.
  int FindPartId(const char* pszName) const;
  int FindMotionId(const char* pszName) const;
  int FindDirCode(const char* pszName) const;
  int FindPartKindCode(const char* pszName) const;

  // The palette number of a key; -1 for none or an empty file name.
  int FindPaletteKey(const char* pszArchive, const char* pszFile) const;
  // A new number for the key; -1 for an empty file name or no free number.
  int RegisterPaletteKey(const char* pszArchive, const char* pszFile);
  // Creates, stores and loads the palette of a number: false for an empty
  // file name or a number that has one (true even when nothing loads).
  bool LoadPalette(int nNumber, const char* pszArchive, const char* pszFile, const char* pszName);
  const CCharaPalette* FindPalette(int nNumber) const;

  // Creates the set, with its sprite-animation cache over the file system,
  // the archive map and the manager's archive keeper (queued loads), and
  // reads its tables (files joined to the folder): false without Init, for an id that has a set (kept), or
  // when a table fails (the set is kept, marked failed).
  bool CreateSet(int nId, const char* pszFolder, const char* pszAtdFile, const char* pszCpdFile,
                 const char* pszName);
  // The set of an id; null when none.
  CCharaResSet* FindSet(int nId) const;

  const qvk::CNFileSys* GetFileSys() const { return m_pFileSys; }
  // The archives kept open for the sets' animations and the palettes.
  CPkdKeepMap& GetArchiveKeeper() { return m_ArchiveKeeper; }
  NPaletteLoader GetPaletteLoader() const { return m_pPaletteLoader; }
  bool HasPaletteLoader() const { return m_pPaletteLoader != nullptr; }

  static constexpr int kLastCountedNumber = 0x7FFFFFFF;
  static constexpr int kSearchLimit = 65535;

 private:
  static bool Register(std::map<std::string, int>& index, int nValue, const char* pszName);
  static int Find(const std::map<std::string, int>& index, const char* pszName);
  static std::string PaletteKey(const char* pszArchive, const char* pszFile);
  // A number below 65,535 that no key holds; -1 when none is free.
  int FindFreeNumber() const;

  // First of the owned members, so it goes last: the sets and palettes let
  // go of their archives before it does.
  CPkdKeepMap m_ArchiveKeeper;
  std::map<int, std::unique_ptr<CCharaResSet>> m_Sets;
  std::map<int, std::unique_ptr<CCharaPalette>> m_Palettes;
  std::map<std::string, int> m_PartIds;
  std::map<std::string, int> m_Motions;
  std::map<std::string, int> m_PaletteKeys;
  std::map<std::string, int> m_Dirs;
  std::map<std::string, int> m_PartKinds;
  qvk::CNFileSys* m_pFileSys = nullptr;
  qvk::CNPkdFileMap* m_pPkdMap = nullptr;
  int m_iPaletteCounter = 1;
  NPaletteLoader m_pPaletteLoader = nullptr;
};

// The start-up registration: direction, motion, part-kind and part-id names,
// then the sets of kind 1 of the resource-set table (with their names when
// asked); false at the first set that fails.
bool RegisterCharaResources(CCharaResManager& manager, bool bWithNames);
// The sets of one kind; false without a resource-set table or at the first
// set that fails.
bool RegisterCharaResSetsOfKind(CCharaResManager& manager, int nKind, bool bWithNames);
