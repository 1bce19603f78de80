/*
 * Supplies the client's contexts to the event manager and gives events started by the server their
 * parameters. StartEventFromServer keeps a pointer to them during the start, and OnContextStarting
 * copies them after the context's OnStart.
 */
#include "CEventManagerCl.h"

#include "CEventContextCl.h"
#include "CGameInterfaceCl.h"

namespace {

const qvk::CNFileSys* ClientFileSys() {
  return g_pGameInterface != nullptr ? g_pGameInterface->m_pFileSys : nullptr;
}

}  // namespace

CEventManagerCl::CEventManagerCl() : CEventManager(ClientFileSys()) {}

CEventContext* CEventManagerCl::CreateContext() {
  return new CEventContextCl;
}

void CEventManagerCl::OnContextStarting(CEventContext* pContext) {
  if (m_pStarting != nullptr) static_cast<CEventContextCl*>(pContext)->m_adwParams = *m_pStarting;
}

CEventContextCl* CEventManagerCl::StartEventFromServer(const char* pszName, const Params& params,
                                                       int32_t nStartValue, uint64_t qwActor) {
  std::shared_ptr<t_EventHandle> pHandle;
  m_pStarting = &params;
  const bool bStarted = StartEvent(pszName, nStartValue, qwActor, 0, false, &pHandle);
  // The pointer refers to the caller's array, and events started any other way must copy nothing.
  m_pStarting = nullptr;
  return bStarted ? static_cast<CEventContextCl*>(pHandle->pContext) : nullptr;
}
