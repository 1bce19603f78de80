#include "CGameContextCl.h"

#include "CAnimCursorManager.h"
#include "CEmotionIconManager.h"
#include "CFaceClutData.h"
#include "CFaceDataManager.h"
#include "CGWUIManager.h"
#include "CGameInterfaceCl.h"
#include "CInvitationList.h"
#include "CMsgBalloonManager.h"
#include "CPlayTimeLimit.h"
#include "CScreenShotState.h"
#include "CSpeechBalloonManager.h"
#include "CStatusDraw.h"
#include "CTimeLimit.h"
#include "CTtlState.h"
#include "CVrpProcessCl.h"

#include <Gam_CNTaskSys.h>
#include <Gam_CNVrpSys.h>
#include <Sys_CNAllPurposeDataMap.h>

#include <new>

bool CGameContextCl::Create() {
  m_pDataMap = new (std::nothrow) qvk::CNAllPurposeDataMap;
  m_pTaskSys = new (std::nothrow) qvk::CNTaskSys;
  m_pUIManager = new (std::nothrow) CGWUIManager;
  m_pAnimCursor = new (std::nothrow) CAnimCursorManager;
  m_pEmotionIcons = new (std::nothrow) CEmotionIconManager;
  m_pStatusDraw = new (std::nothrow) CStatusDraw;
  m_pFaceData = new (std::nothrow) CFaceDataManager;
  m_pFaceClut = new (std::nothrow) CFaceClutData;
  if (m_pFaceData != nullptr) m_pFaceData->SetClutData(m_pFaceClut);
  m_pScreenShot = new (std::nothrow) CScreenShotState;
  m_pTtlState = new (std::nothrow) CTtlState;
  return m_pDataMap != nullptr && m_pTaskSys != nullptr && m_pUIManager != nullptr &&
         m_pAnimCursor != nullptr && m_pEmotionIcons != nullptr && m_pStatusDraw != nullptr &&
         m_pFaceData != nullptr && m_pFaceClut != nullptr && m_pScreenShot != nullptr && m_pTtlState != nullptr;
}

void CGameContextCl::Release() {
  ResetPlay();
  delete m_pTtlState;
  m_pTtlState = nullptr;
  delete m_pScreenShot;
  m_pScreenShot = nullptr;
  delete m_pFaceData;
  m_pFaceData = nullptr;
  delete m_pFaceClut;
  m_pFaceClut = nullptr;
  delete m_pEmotionIcons;
  m_pEmotionIcons = nullptr;
  delete m_pStatusDraw;
  m_pStatusDraw = nullptr;
  delete m_pAnimCursor;
  m_pAnimCursor = nullptr;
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
  if (m_pPlayTimeLimit == nullptr) m_pPlayTimeLimit = new (std::nothrow) CPlayTimeLimit;
  if (m_pTimeLimit == nullptr) m_pTimeLimit = new (std::nothrow) CTimeLimit;
  if (m_pInvitations == nullptr) m_pInvitations = new (std::nothrow) CInvitationList;
  return m_pUIManager != nullptr && m_pUIManager->InitPlayMain();
}

void CGameContextCl::ResetPlay() {
  if (m_pUIManager != nullptr) m_pUIManager->ReleasePlayMain();
  delete m_pInvitations;
  m_pInvitations = nullptr;
  delete m_pTimeLimit;
  m_pTimeLimit = nullptr;
  delete m_pPlayTimeLimit;
  m_pPlayTimeLimit = nullptr;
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
