#include "CActorManagerCl.h"

#include "CActorCl.h"
#include "CActorListCl.h"

#include <utility>

CActorManagerCl::~CActorManagerCl() {
  DeleteAll();
  const std::map<uint32_t, CActorListCl*> lists = std::move(m_Lists);
  m_Lists.clear();
  for (auto& [dwFloorId, pList] : lists) pList->Clear();
}

CActorCl* CActorManagerCl::Find(uint64_t qwUid) const {
  auto it = m_Actors.find(qwUid);
  return it != m_Actors.end() ? it->second : nullptr;
}

bool CActorManagerCl::Add(CActorCl* pActor) {
  if (pActor == nullptr || !m_Actors.emplace(pActor->m_qwUid, pActor).second) return false;
  if (pActor->m_byOwn != 0) m_pOwn = pActor;
  return true;
}

void CActorManagerCl::RemoveAndDelete(uint64_t qwUid) {
  auto it = m_Actors.find(qwUid);
  if (it == m_Actors.end()) return;
  CActorCl* pActor = it->second;
  m_Actors.erase(it);
  if (m_pOwn == pActor) m_pOwn = nullptr;
  if (CActorListCl* pList = pActor->GetList()) pList->Remove(pActor);
  pActor->Release();
  delete pActor;
}

void CActorManagerCl::DeleteAll() {
  for (auto& [dwFloorId, pList] : m_Lists) pList->UnlinkAll();
  for (auto& [qwUid, pActor] : m_Actors) {
    pActor->Release();
    delete pActor;
  }
  m_Actors.clear();
  m_pOwn = nullptr;
}

void CActorManagerCl::DetachList(const CActorListCl* pList) {
  for (auto it = m_Lists.begin(); it != m_Lists.end();) {
    if (it->second == pList)
      it = m_Lists.erase(it);
    else
      ++it;
  }
}

CActorListCl* CActorManagerCl::FindList(uint32_t dwFloorId) const {
  auto it = m_Lists.find(dwFloorId);
  return it != m_Lists.end() ? it->second : nullptr;
}
