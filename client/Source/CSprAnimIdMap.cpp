/*
 * Turns a registered id into a playing animation. Registering stores only names; showing an id
 * opens its bank and data, keeps them in the id's entry and binds both to the single instance.
 * Updating then steps that instance's clock and polls its loading. Showing can succeed only after
 * a successful Init, which supplies the bank map and the cache.
 */
#include "CSprAnimIdMap.h"

#include "CImageBankHandle.h"
#include "CImageBankMap.h"

bool CSprAnimIdMap::Init(qvk::CNFileSys* pFileSys, qvk::CNPkdFileMap* pPkdMap, CImageBankMap* pBankMap) {
  if (!pFileSys || !pBankMap) return false;
  Release();
  m_pFileSys = pFileSys;
  m_pPkdMap = pPkdMap;
  m_pBankMap = pBankMap;
  m_pCache = std::make_unique<CSprAnimMap>();
  m_pCache->Init(pFileSys, pPkdMap, false, nullptr);
  return true;
}

bool CSprAnimIdMap::Register(int32_t nId, const char* pszArchive, const char* pszAnim, const char* pszBank,
                             uint32_t dwFlip) {
  if (m_Entries.count(nId)) return false;
  t_Entry& entry = m_Entries[nId];
  entry.strArchive = pszArchive ? pszArchive : "";
  entry.strAnim = pszAnim ? pszAnim : "";
  entry.strBank = pszBank ? pszBank : "";
  entry.dwFlip = dwFlip;
  return true;
}

bool CSprAnimIdMap::Show(int32_t nId) {
  if (!m_pInstance) m_pInstance = std::make_unique<CSprAnim>();
  const auto found = m_Entries.find(nId);
  if (found != m_Entries.end() && m_pBankMap && m_pCache) {
    t_Entry& entry = found->second;
    CImageBankHandle* bank = nullptr;
    m_pBankMap->Open(&bank, entry.strBank.c_str(), false, false, false, true);
    if (entry.pBank) entry.pBank->Release();
    entry.pBank = bank;
    CSprAnimData* data = nullptr;
    m_pCache->Get(&data, entry.strAnim.c_str(), entry.strArchive.empty() ? nullptr : entry.strArchive.c_str(),
                  true);
    // The old use ends only after Get has added the new one, so when the entry holds the last use
    // the count goes from 1 to 2 and back, and the file is not deleted and loaded again.
    if (entry.pData) entry.pData->Release();
    entry.pData = data;
    if (bank && data) {
      m_pInstance->SetAnim(data, bank, nullptr);
      m_pInstance->SetTime(0);
      m_pInstance->SetLoop(-1);
      m_pInstance->m_dwFlip = entry.dwFlip;
      return true;
    }
  }
  // If only the bank or only the data was obtained, the entry keeps it until this id is shown
  // again or Release runs.
  m_pInstance->Reset();
  return false;
}

void CSprAnimIdMap::Update() {
  if (!m_pInstance) return;
  m_pInstance->Update(1);
  m_pInstance->CheckLoaded();
}

void CSprAnimIdMap::Forget(t_Entry& entry) {
  if (entry.pData) entry.pData->Release();
  if (entry.pBank) entry.pBank->Release();
  entry.pData = nullptr;
  entry.pBank = nullptr;
}

void CSprAnimIdMap::Release() {
  for (auto& [id, entry] : m_Entries) Forget(entry);
  m_Entries.clear();
  m_pInstance.reset();
  m_pCache.reset();
}
