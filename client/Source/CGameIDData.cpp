/*
 * Loads three id tables and a list of name pairs, then joins the pairs through two of the tables
 * into a map from id to id. The free functions manage one global instance and hand out pointers
 * into it, so a caller must allow for null and must not keep a pointer past the release.
 */
#include "CGameIDData.h"

#include "CNamePairList.h"

#include <Gam_CNFileSys.h>
#include <Sys_TNref_object.h>

namespace {
CGameIDData* g_pGameIDData = nullptr;
qvk::TNnonarray_ref_object<CGameIDData>* g_pGameIDDataRef = nullptr;
}  // namespace

bool CGameIDData::Load(const qvk::CNFileSys& fileSys, const char* pszCharaTypeFile, const char* pszResSetFile,
                       const char* pszNamePairFile, const char* pszPartIdFile) {
  if (!pszCharaTypeFile || !*pszCharaTypeFile) return false;
  CNamePairList pairs;
  // The chain stops at the first failure, so the map is built only after all four loads succeed.
  if (!m_CharaTypeTable.Load(fileSys.GetFullPathString(pszCharaTypeFile).c_str()) ||
      !m_ResSetTable.Load(fileSys.GetFullPathString(pszResSetFile).c_str()) ||
      !m_PartIdTable.Load(fileSys.GetFullPathString(pszPartIdFile).c_str()) ||
      !pairs.Load(fileSys.GetFullPathString(pszNamePairFile).c_str())) {
    return false;
  }
  for (const auto& [type, set] : pairs.GetPairs()) {
    const int typeId = m_CharaTypeTable.FindId(type.c_str());
    if (typeId != 0) m_CharaTypeResMap.emplace(typeId, m_ResSetTable.FindId(set.c_str()));
  }
  return true;
}

bool CreateGameIDData(const qvk::CNFileSys& fileSys, const char* pszCharaTypeFile, const char* pszResSetFile,
                      const char* pszNamePairFile, const char* pszPartIdFile) {
  if (g_pGameIDData) return false;
  g_pGameIDData = new CGameIDData;
  g_pGameIDDataRef = new qvk::TNnonarray_ref_object<CGameIDData>(g_pGameIDData);
  // A failed load leaves the globals set, so another attempt needs ReleaseGameIDData first.
  return g_pGameIDData->Load(fileSys, pszCharaTypeFile, pszResSetFile, pszNamePairFile, pszPartIdFile);
}

void ReleaseGameIDData() {
  if (g_pGameIDDataRef) g_pGameIDDataRef->Release();
  // Both globals are cleared even if another holder keeps the data alive; the accessors then
  // answer null or 0.
  g_pGameIDDataRef = nullptr;
  g_pGameIDData = nullptr;
}

uint32_t GetCharaTypeIdMax() {
  return g_pGameIDData ? g_pGameIDData->m_CharaTypeTable.GetMaxId() : 0;
}

const CIdTable* GetPartIdTable() {
  return g_pGameIDData ? &g_pGameIDData->m_PartIdTable : nullptr;
}

const CResSetTable* GetResSetTable() {
  return g_pGameIDData ? &g_pGameIDData->m_ResSetTable : nullptr;
}

const std::map<int, int>* GetCharaTypeResMap() {
  return g_pGameIDData ? &g_pGameIDData->m_CharaTypeResMap : nullptr;
}
