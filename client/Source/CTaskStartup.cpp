/*
 * Runs the start-up as a state machine whose current step lives in the mode data: Exec runs one
 * step and stores the one it returns. A load that fails leads to kStepFailed, which shows the
 * error. Both that and the request for the title end in kStepWait.
 */
#include "CTaskStartup.h"

#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CTaskModeDataStartup.h"
#include "CZorvAppCl.h"
#include "DisplayOptions.h"
#include "GameOptions.h"
#include "StartupMode.h"
#include "StartupResourceSteps.h"
#include "TitleMode.h"
#include "CVrpProcessCl.h"

#include <Dx8_CNDxInput.h>
#include <Gam_CNBaseGame.h>
#include <Gam_CNTaskSys.h>
#include <Gam_CNVrpSys.h>
#include <Win_CBaseWnd.h>
#include <ZivA_CNTaskFunctions.h>

void CTaskStartup::Exec(const qvk::t_NTaskFrameInfo& info) {
  if (info.m_uElapsedMs == 0) return;
  m_pData->m_nStep = RunStep(m_pData->m_nStep, info.m_pTaskSys);
  if (g_pGameInterface != nullptr && g_pGameInterface->m_pBaseGame != nullptr)
    g_pGameInterface->m_pBaseGame->RequestResync();
}

uint32_t CTaskStartup::RunStep(uint32_t nStep, qvk::CNTaskSys* pTaskSys) {
  CZorvAppCl* pApp = GetZorvApp();
  switch (nStep) {
    case kStepBegin:
      return kStepDisplay;
    case kStepDisplay:
      ApplyDisplayOptions();
      ApplySoundOptions();
      // When start-up was done before, fonts and sprite resources are not loaded again: step 1
      // goes straight to 6 instead of through 2, 3, 4 and 5.
      return pApp != nullptr && pApp->m_bStartupDone ? kStepGameSystem : kStepAfterDisplay;
    case kStepAfterDisplay:
      return kStepFontSettings;
    case kStepFontSettings:
      return RunFontSettingsStep(*m_pData) ? kStepFonts : kStepFailed;
    case kStepFonts:
      return RunFontStep(*m_pData) ? kStepSpriteResources : kStepFailed;
    case kStepSpriteResources:
      return RunSpriteResourceStep(*m_pData) ? kStepGameSystem : kStepFailed;
    case kStepGameSystem:
      // The title state is set up only after the loads have succeeded.
      if (!RunResourceLoads(*m_pData)) return kStepFailed;
      SetUpTitleState();
      return kStepForeground;
    case kStepForeground:
      TakeForeground();
      CNTask::Sleep(1);  // the task's next walk, not the thread
      return kStepToTitle;
    case kStepToTitle:
      // From here on a further start-up takes the short way in kStepDisplay, and
      // CTaskScreenShot::RequestShot no longer refuses for this reason.
      if (pApp != nullptr) pApp->m_bStartupDone = 1;
      pTaskSys->RequestMode(kModeFirstTitle, EnterFirstTitleMode, LeaveTitleMode, qvk::NFadeOutTaskFunc,
                            true);
      // kStepWait falls to the default case and returns itself, so the title is requested only
      // once.
      return kStepWait;
    case kStepFailed:
      ShowStartupError(*m_pData);
      return kStepWait;
    default:
      return kStepWait;
  }
}

// A silent start keeps its sound off whatever the options say.
void CTaskStartup::ApplySoundOptions() {
  auto* pProcess = g_pGameInterface != nullptr && g_pGameInterface->m_pVrpSys != nullptr
                       ? static_cast<CVrpProcessCl*>(g_pGameInterface->m_pVrpSys->GetCurrentProcess())
                       : nullptr;
  // A process that is not null proves the game interface is there too, so its options can be read
  // without another test.
  if (pProcess == nullptr || pProcess->m_bSilentStart || g_pGameInterface->m_pGameOption == nullptr) return;
  ApplyGameOptions(pProcess->m_pGameContext, *g_pGameInterface->m_pGameOption);
}

void CTaskStartup::TakeForeground() {
  if (g_pGameInterface == nullptr) return;
  qvk::CNBaseWnd* pWnd = g_pGameInterface->m_pMainWnd;
  if (pWnd != nullptr && GetForegroundWindow() != pWnd->m_hWnd) SetForegroundWindow(pWnd->m_hWnd);
  if (qvk::CNDxInput* pInput = g_pGameInterface->m_pInput) {
    // DirectInput leaves an already acquired device as it is, so the devices are let go first to
    // make the Acquire a real one.
    pInput->Unacquire();
    pInput->Acquire();
  }
}
