#include "CCharaResManager.h"

#include "CGameIDData.h"
#include "NameIdTables.h"

#include <Bas_GNStr.h>

#include <set>

namespace {

// The part kinds: group in the high 16 bits, slot in the low 16 bits.
constexpr int Kind(int nGroup, int nSlot) {
  return nGroup << 16 | nSlot;
}
const t_NameIdRow kPartKinds[] = {
    {"BASE", Kind(6, 1)},     {"BODYCHG", Kind(1, 2)},    {"BODY", Kind(1, 3)},       {"WEAPON", Kind(2, 4)},
    {"SHIELD", Kind(3, 5)},   {"HAT", Kind(4, 6)},        {"HAT_SH", Kind(7, 6)},     {"HAT_NH", Kind(8, 6)},
    {"RIBBON", Kind(9, 6)},   {"RIBBON_SH", Kind(10, 6)}, {"RIBBON_NH", Kind(11, 6)}, {"HELM", Kind(12, 6)},
    {"HELM_SH", Kind(13, 6)}, {"HELM_NH", Kind(14, 6)},   {"HEAD", Kind(5, 7)},       {"SKIN", Kind(1, 8)},
    {"HAIR", Kind(5, 9)},     {"EYE", Kind(5, 10)},       {"CLOTHES", Kind(1, 11)},   {"GLOVES", Kind(1, 12)},
    {"BOOTS", Kind(1, 13)},
};

}  // namespace

bool CCharaResManager::Init(qvk::CNFileSys* pFileSys, qvk::CNPkdFileMap* pPkdMap, NPaletteLoader pLoader) {
  m_pFileSys = pFileSys;
  m_pPkdMap = pPkdMap;
  m_pPaletteLoader = pLoader;
  m_iPaletteCounter = 1;
  return true;
}

void CCharaResManager::Clear() {
  m_Sets.clear();
  m_Palettes.clear();
  for (auto* index : {&m_PartIds, &m_Motions, &m_PaletteKeys, &m_Dirs, &m_PartKinds}) index->clear();
  m_pFileSys = nullptr;
  m_pPkdMap = nullptr;
  m_pPaletteLoader = nullptr;
}

bool CCharaResManager::Register(std::map<std::string, int>& index, int nValue, const char* pszName) {
  return pszName && index.emplace(pszName, nValue).second;
}

int CCharaResManager::Find(const std::map<std::string, int>& index, const char* pszName) {
  const auto found = pszName ? index.find(pszName) : index.end();
  return found == index.end() ? -1 : found->second;
}

bool CCharaResManager::RegisterPartIdName(int nId, const char* pszName) {
  return nId >= 1 && Register(m_PartIds, nId, pszName);
}

bool CCharaResManager::RegisterMotionName(int nId, const char* pszName) {
  return nId >= 1 && Register(m_Motions, nId, pszName);
}

bool CCharaResManager::RegisterDirName(int nCode, const char* pszName) {
  return Register(m_Dirs, nCode, pszName);
}

bool CCharaResManager::RegisterPartKindName(int nCode, const char* pszName) {
  return Register(m_PartKinds, nCode, pszName);
}

int CCharaResManager::FindPartId(const char* pszName) const {
  return Find(m_PartIds, pszName);
}

int CCharaResManager::FindMotionId(const char* pszName) const {
  return Find(m_Motions, pszName);
}

int CCharaResManager::FindDirCode(const char* pszName) const {
  return Find(m_Dirs, pszName);
}

int CCharaResManager::FindPartKindCode(const char* pszName) const {
  return Find(m_PartKinds, pszName);
}

std::string CCharaResManager::PaletteKey(const char* pszArchive, const char* pszFile) {
  return pszArchive && *pszArchive ? std::string(pszArchive) + ":" + pszFile : std::string(pszFile);
}

int CCharaResManager::FindPaletteKey(const char* pszArchive, const char* pszFile) const {
  if (!pszFile || !*pszFile) return -1;
  return Find(m_PaletteKeys, PaletteKey(pszArchive, pszFile).c_str());
}

int CCharaResManager::FindFreeNumber() const {
  std::set<int> used;
  for (const auto& entry : m_PaletteKeys) used.insert(entry.second);
  for (int number = 1; number < kSearchLimit; ++number)
    if (!used.count(number)) return number;
  return -1;
}

int CCharaResManager::RegisterPaletteKey(const char* pszArchive, const char* pszFile) {
  if (!pszFile || !*pszFile) return -1;
  int number = m_iPaletteCounter;
  if (number >= kLastCountedNumber) {
    number = FindFreeNumber();
    if (number == -1) return -1;
  } else {
    ++m_iPaletteCounter;
  }
  m_PaletteKeys[PaletteKey(pszArchive, pszFile)] = number;
  return number;
}

bool CCharaResManager::LoadPalette(int nNumber, const char* pszArchive, const char* pszFile,
                                   const char* pszName) {
  if (!pszFile || !*pszFile || m_Palettes.count(nNumber)) return false;
  auto palette = std::make_unique<CCharaPalette>(nNumber, this, pszName);
  palette->Load(m_pFileSys, m_pPkdMap, pszArchive, pszFile);
  m_Palettes.emplace(nNumber, std::move(palette));
  return true;
}

const CCharaPalette* CCharaResManager::FindPalette(int nNumber) const {
  const auto found = m_Palettes.find(nNumber);
  return found == m_Palettes.end() ? nullptr : found->second.get();
}

CCharaResSet* CCharaResManager::FindSet(int nId) const {
  const auto found = m_Sets.find(nId);
  return found == m_Sets.end() ? nullptr : found->second.get();
}

bool CCharaResManager::CreateSet(int nId, const char* pszFolder, const char* pszAtdFile,
                                 const char* pszCpdFile, const char* pszName) {
  if (!m_pFileSys || !m_pPkdMap || m_Sets.count(nId)) return false;
  CCharaResSet& set =
      *m_Sets.emplace(nId, std::make_unique<CCharaResSet>(nId, this, pszFolder, pszName)).first->second;
  set.m_AnimMap.Init(m_pFileSys, m_pPkdMap, false, &m_ArchiveKeeper);
  const char* folder = set.m_strFolder.c_str();
  if (pszAtdFile && *pszAtdFile &&
      !set.m_MotionTable.Load(*m_pFileSys, qvk::NMakePathString(folder, pszAtdFile).c_str(), this)) {
    set.m_bFailed = true;
  }
  if (pszCpdFile && *pszCpdFile &&
      !set.m_PartTable.Load(*m_pFileSys, qvk::NMakePathString(folder, pszCpdFile).c_str(), this,
                            set.m_strFolder)) {
    set.m_bFailed = true;
  }
  return !set.m_bFailed;
}

bool RegisterCharaResSetsOfKind(CCharaResManager& manager, int nKind, bool bWithNames) {
  const CResSetTable* table = GetResSetTable();
  if (!table) return false;
  for (const t_ResSetRecord& r : table->GetRecords()) {
    if (r.m_iId == 0 || r.m_iKind != nKind) continue;
    if (!manager.CreateSet(r.m_iId, r.m_strFolder.c_str(), r.m_strAtdFile.c_str(), r.m_strCpdFile.c_str(),
                           bWithNames ? r.m_strName.c_str() : nullptr)) {
      return false;
    }
  }
  return true;
}

bool RegisterCharaResources(CCharaResManager& manager, bool bWithNames) {
  std::map<std::string, int> names;
  FillDirIdMap(names);
  for (const auto& [name, code] : names) manager.RegisterDirName(code, name.c_str());
  names.clear();
  FillAnimIdMap(names);
  for (const auto& [name, id] : names) manager.RegisterMotionName(id, name.c_str());
  for (const t_NameIdRow& row : kPartKinds) manager.RegisterPartKindName(row.m_iId, row.m_pszName);
  names.clear();
  FillPartNameIdMap(names);
  for (const auto& [name, id] : names)
    if (id != 0) manager.RegisterPartIdName(id, name.c_str());
  return !GetResSetTable() || RegisterCharaResSetsOfKind(manager, 1, bWithNames);
}
