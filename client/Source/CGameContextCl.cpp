#include "CGameContextCl.h"

#include "CGWUIManager.h"
#include "CGameInterfaceCl.h"
#include "CMsgBalloonManager.h"
#include "CSpeechBalloonManager.h"
#include "CVrpProcessCl.h"

#include <Gam_CNTaskSys.h>
#include <Gam_CNVrpSys.h>
#include <Sys_CNAllPurposeDataMap.h>

#include <new>

bool CGameContextCl::Create() {
  m_pDataMap = new (std::nothrow) qvk::CNAllPurposeDataMap;
  m_pTaskSys = new (std::nothrow) qvk::CNTaskSys;
  m_pUIManager = new (std::nothrow) CGWUIManager;
  return m_pDataMap != nullptr && m_pTaskSys != nullptr && m_pUIManager != nullptr;
}

void CGameContextCl::Release() {
  ResetPlay();
  delete m_pUIManager;
  m_pUIManager = nullptr;
  delete m_pTaskSys;
  m_pTaskSys = nullptr;
  delete m_pDataMap;
  m_pDataMap = nullptr;
}

bool CGameContextCl::InitPlay() {
  if (m_pSpeechBalloons == nullptr) m_pSpeechBalloons = new (std::nothrow) CSpeechBalloonManager;
  if (m_pMsgBalloons == nullptr) m_pMsgBalloons = new (std::nothrow) CMsgBalloonManager;
  return m_pUIManager != nullptr && m_pUIManager->InitPlayMain();
}

void CGameContextCl::ResetPlay() {
  if (m_pUIManager != nullptr) m_pUIManager->ReleasePlayMain();
  delete m_pMsgBalloons;
  m_pMsgBalloons = nullptr;
  delete m_pSpeechBalloons;
  m_pSpeechBalloons = nullptr;
}

CGameContextCl* GetGameContext() {
  if (g_pGameInterface == nullptr || g_pGameInterface->m_pVrpSys == nullptr) return nullptr;
  auto* pProcess = static_cast<CVrpProcessCl*>(g_pGameInterface->m_pVrpSys->GetCurrentProcess());
  return pProcess != nullptr ? pProcess->m_pGameContext : nullptr;
}
