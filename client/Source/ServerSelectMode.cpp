/*
 * Sets up the tasks of the login and world-select mode and takes them down again on leaving.
 * Several tasks share one mode-data object, which is registered before they are created and taken
 * back after they are killed. The re-login flag of the title state decides whether the mode begins
 * with the world list or goes straight to the login task.
 */
#include "ServerSelectMode.h"

#include "CGameContextCl.h"
#include "CLoginSettingCl.h"
#include "CTaskDrawBegin.h"
#include "CTaskDrawFps.h"
#include "CTaskLogin.h"
#include "CTaskModeDataServerSelect.h"
#include "CTaskServerSelect.h"
#include "CTaskServerSelectCommon.h"
#include "CTaskServerSelectDraw.h"
#include "CTtlState.h"
#include "ModeTasks.h"
#include "WipedText.h"

#include <Gam_CNTaskSys.h>

void ServerSelectMode_Enter(qvk::CNTaskSys* pTaskSys) {
  auto* pData = RegisterModeData<CTaskModeDataServerSelect>(CTaskModeDataServerSelect::kDataId);
  CGameContextCl* pContext = GetGameContext();
  if (pData == nullptr || pContext == nullptr) return;
  pTaskSys->AddTask(CTaskDrawBegin::kTaskId, new CTaskDrawBegin, 0);
  pTaskSys->AddTask(CTaskServerSelectCommon::kTaskId, new CTaskServerSelectCommon(pData), 0);
  CTtlState* pState = pContext->m_pTtlState;
  if (pState == nullptr || pState->m_byReLogin == 0) {
    pTaskSys->AddTask(kTaskServerSelect, new CTaskServerSelect(pData), 0);
  } else {
    // A re-login skips the world list, so its choices come from the login settings; without
    // settings the login task still starts, with the data as registered.
    if (const CLoginSettingCl* pSetting = pContext->m_pLoginSetting) {
      CopySecureText(pData->m_Host, pSetting->m_HostText);
      CopySecureText(pData->m_WorldName, pSetting->m_WorldName);
      CopySecureText(pData->m_Account, pSetting->m_AccountName);
      CopySecureText(pData->m_Password, pSetting->m_Password);
    }
    pTaskSys->AddTask(kTaskLogin, new CTaskLogin(pData), 0);
    // The flag is used up here, so the next entry begins with the world list unless it is set
    // again.
    pState->m_byReLogin = 0;
  }
  pTaskSys->AddTask(CTaskServerSelectDraw::kTaskId, new CTaskServerSelectDraw, 0);
  pTaskSys->AddTask(CTaskDrawFps::kTaskId, new CTaskDrawFps, 0);
  pContext->m_dwActivity = 1;
}

void ServerSelectMode_Leave(qvk::CNTaskSys* pTaskSys) {
  KillModeTasks(pTaskSys, {CTaskDrawBegin::kTaskId, CTaskDrawFps::kTaskId});
  // The header's ids 21 to 29 lie in this range. They go before the mode data, to which tasks hold
  // a pointer.
  pTaskSys->KillTaskRange(20, 31, qvk::CNTask::KILL_NOW);
  TakeModeData(CTaskModeDataServerSelect::kDataId);
}

bool RequestServerSelectMode(qvk::CNTaskSys* pTaskSys) {
  return pTaskSys->RequestMode(kModeServerSelect, ServerSelectMode_Enter, ServerSelectMode_Leave, nullptr,
                               false);
}
