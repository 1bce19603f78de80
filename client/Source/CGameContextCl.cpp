#include "CGameContextCl.h"

#include "CGameInterfaceCl.h"
#include "CVrpProcessCl.h"

#include <Gam_CNTaskSys.h>
#include <Gam_CNVrpSys.h>
#include <Sys_CNAllPurposeDataMap.h>

#include <new>

bool CGameContextCl::Create() {
  m_pDataMap = new (std::nothrow) qvk::CNAllPurposeDataMap;
  m_pTaskSys = new (std::nothrow) qvk::CNTaskSys;
  return m_pDataMap != nullptr && m_pTaskSys != nullptr;
}

void CGameContextCl::Release() {
  delete m_pTaskSys;
  m_pTaskSys = nullptr;
  delete m_pDataMap;
  m_pDataMap = nullptr;
}

CGameContextCl* GetGameContext() {
  if (g_pGameInterface == nullptr || g_pGameInterface->m_pVrpSys == nullptr) return nullptr;
  auto* pProcess = static_cast<CVrpProcessCl*>(g_pGameInterface->m_pVrpSys->GetCurrentProcess());
  return pProcess != nullptr ? pProcess->m_pGameContext : nullptr;
}
