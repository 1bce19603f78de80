/*
 * Switches the program into and out of the error screen. Entering moves the error from the game
 * context into the mode's data, ends play and starts the tasks that show it; leaving undoes this
 * in reverse dependence, tasks first and then their data. The display and logic tasks share that
 * one data object, so it has to outlive both.
 */
#include "ErrorDisplayMode.h"

#include "CAppWndCl.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CGameSoundCl.h"
#include "CNetContextCl.h"
#include "CTaskDrawBegin.h"
#include "CTaskDrawFps.h"
#include "CTaskModeDataPlayErrDisp.h"
#include "CTaskPlayErrDisp.h"
#include "CTaskPlayErrDispDraw.h"
#include "GameOptions.h"
#include "ModeTasks.h"

#include <Gam_CNGameProperty.h>
#include <Gam_CNTaskSys.h>
#include <ZivA_CNTaskFunctions.h>

namespace {

constexpr uint32_t kHelpTaskId = 7;

}  // namespace

void EnterErrorDisplayMode(qvk::CNTaskSys* pTaskSys) {
  auto* pData = RegisterModeData<CTaskModeDataPlayErrDisp>(CTaskModeDataPlayErrDisp::kDataId);
  CGameContextCl* pContext = GetGameContext();
  if (pData == nullptr || pContext == nullptr) return;
  // Kind and code are copied before the context's record is cleared below; in the other order the
  // screen would have nothing to show.
  pData->m_nKind = pContext->m_dwErrorKind;
  pData->m_nErrorCode = pContext->m_dwShownError;
  pContext->ClearError();
  pContext->SetErrorParam(0);
  pContext->m_dwErrorKind = 0;
  if (pContext->m_pGameSound != nullptr) pContext->m_pGameSound->FadeOutAllBgm();
  // Play is reset and the links are closed only if an actor manager exists, that is, if there is
  // play to end.
  if (pContext->HasActorManager()) {
    pContext->ResetPlay();
    if (CNetContextCl* pNet = GetNetContext()) pNet->CloseAll();
  }
  pTaskSys->AddTask(CTaskDrawBegin::kTaskId, new CTaskDrawBegin, 0);
  pTaskSys->AddTask(CTaskPlayErrDisp::kTaskId, new CTaskPlayErrDisp(pData), 0);
  pTaskSys->AddTask(CTaskPlayErrDispDraw::kTaskId, new CTaskPlayErrDispDraw(pData), 0);
  pTaskSys->AddTask(CTaskDrawFps::kTaskId, new CTaskDrawFps, 0);
  KillModeTasks(pTaskSys, {kHelpTaskId});
  qvk::NFadeInTaskFunc(pTaskSys);
}

void LeaveErrorDisplayMode(qvk::CNTaskSys* pTaskSys) {
  KillModeTasks(pTaskSys, {CTaskDrawBegin::kTaskId, CTaskPlayErrDisp::kTaskId, CTaskPlayErrDispDraw::kTaskId,
                           CTaskDrawFps::kTaskId});
  // The data goes only after the tasks that were given its pointer have been told to end.
  TakeModeData(CTaskModeDataPlayErrDisp::kDataId);
  if (g_pGameInterface == nullptr || g_pGameInterface->m_pMainWnd == nullptr) return;
  const bool bWindowed = g_pGameInterface->m_pGameOption != nullptr &&
                         g_pGameInterface->m_pGameOption->GetInt(kOptWindowed) != 0;
  // SendMessageA returns after the window has handled the switch, so the display change is done
  // before the mode is left.
  SendMessageA(g_pGameInterface->m_pMainWnd->m_hWnd, CAppWndCl::WM_SWITCH_DISPLAY_STANDARD, bWindowed ? 1 : 0,
               0);
}
