/*
 * Holds key mappers by numeric id and passes every whole-set operation on to each of them in turn,
 * giving all mappers the same sampled key state and times during an update.
 */
#include "Dx8_CNKeyMapperManager.h"

#include "Sys_CIniFile.h"
#include "Sys_CustomAssert.h"

namespace qvk {

CNKeyMapperManager::~CNKeyMapperManager() = default;

bool CNKeyMapperManager::AddKeyMapper(uint32_t id, const TNref_ptr<CNKeyMapper>& mapper) {
  // emplace leaves an existing entry alone, so a mapper offered under a taken id is not stored and
  // the caller gets false.
  auto pr = m_Mappers.emplace(id, mapper);
  NASSERT(pr.second == true);
  return pr.second;
}

CNKeyMapper* CNKeyMapperManager::GetKeyMapper(uint32_t id) const {
  auto it = m_Mappers.find(id);
  return it == m_Mappers.end() ? nullptr : it->second.Get();
}

void CNKeyMapperManager::UpdateAll(uint32_t dwUpdateMask) {
  NASSERT(GetKeyMapManager()->GetKeyMapStateID() >= 0);
  const CNKeyMapManager* pKeyMapMan = GetKeyMapManager();
  // With a negative state id or no sample yet, the mappers keep what they had from their last
  // update.
  if (pKeyMapMan->GetKeyMapStateID() < 0 || !pKeyMapMan->HasSampled()) return;
  const NKeyStateBuffer& state = pKeyMapMan->GetCurrentState();
  for (auto& [id, mapper] : m_Mappers) {
    mapper->Update(dwUpdateMask, pKeyMapMan->GetCurTime(), state.m_byKeyState, pKeyMapMan->GetTrigger(),
                   pKeyMapMan->GetRelease(), pKeyMapMan->GetDownTime(), pKeyMapMan->GetPressTime());
  }
}

void CNKeyMapperManager::ResetAllKeys() {
  for (auto& [id, mapper] : m_Mappers) mapper->ResetAllKeys();
}

void CNKeyMapperManager::LoadAll(const char* pszIniFile, const char* pszSection) {
  const CIniFile ini(pszIniFile);
  for (auto& [id, mapper] : m_Mappers) mapper->LoadFromIni(ini, pszSection);
}

void CNKeyMapperManager::SaveAll(const char* pszIniFile, const char* pszSection) {
  CIniFile ini(pszIniFile);
  ini.BeginBatch();
  for (auto& [id, mapper] : m_Mappers) mapper->SaveToIni(ini, pszSection);
  ini.CommitBatch();
}

}  // namespace qvk
