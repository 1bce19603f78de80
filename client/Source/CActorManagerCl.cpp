/*
 * Adding, finding and destroying actors, keeping the uid map and the own-actor pointer in step. An
 * actor being destroyed first leaves its list, then is released and then deleted, so the list is
 * left with no pointer to freed memory.
 */
#include "CActorManagerCl.h"

#include "CActorCl.h"
#include "CActorListCl.h"

CActorManagerCl::~CActorManagerCl() {
  DeleteAll();
}

CActorCl* CActorManagerCl::Find(uint64_t qwUid) const {
  auto it = m_Actors.find(qwUid);
  return it != m_Actors.end() ? it->second : nullptr;
}

bool CActorManagerCl::Add(CActorCl* pActor) {
  // emplace changes nothing when the uid is taken, so a refused actor is not kept and cannot
  // become the own actor.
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
  for (auto& [qwUid, pActor] : m_Actors) {
    if (CActorListCl* pList = pActor->GetList()) pList->Remove(pActor);
    pActor->Release();
    delete pActor;
  }
  m_Actors.clear();
  m_pOwn = nullptr;
}
