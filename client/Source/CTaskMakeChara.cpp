/*
 * Runs the character making screen. Init puts up its frame and fills it from the mode's making
 * record and table, and Exec waits for the title scene to come to rest before it shows the frame
 * and turns the requests left in the title state into tasks. A create request leaves this task
 * alive beside the new one, while going back ends it. Term takes the frame away.
 */
#include "CTaskMakeChara.h"

#include "CGWTitleAllFrame.h"
#include "CGWndTtlCharaMakeFrame.h"
#include "CGameContextCl.h"
#include "CTaskCharaSelMode.h"
#include "CTaskCreateCharaReq.h"
#include "CTaskModeDataCharaSelect.h"
#include "CTtlState.h"
#include "GameModes.h"
#include "TitleScreenSteps.h"

#include "Ui/CGWUISystem.h"

#include <Gam_CNTaskSys.h>

CTaskMakeChara::CTaskMakeChara(CTaskModeDataCharaSelect* pData) : CTaskCharaSelBase(pData, 3) {}

CGWndTtlCharaMakeFrame* CTaskMakeChara::MakeFrame() {
  return static_cast<CGWndTtlCharaMakeFrame*>(FindTitleFrame(CGWndTtlCharaMakeFrame::kCtrlId));
}

void CTaskMakeChara::Init() {
  if (!CreateTitleFrame(new CGWndTtlCharaMakeFrame, CGWndTtlCharaMakeFrame::kCtrlId))
    return FailWith(kErrorNoFrame);
  MakeFrame()->Setup(m_pData->m_pMakeParam.get(), m_pData->m_MakeTable);
}

void CTaskMakeChara::Term() {
  DestroyTitleFrame(CGWndTtlCharaMakeFrame::kCtrlId);
}

void CTaskMakeChara::Exec(const qvk::t_NTaskFrameInfo& info) {
  CTtlState* pState = GetTtlState();
  // State 11 is the making stop of the title scene.
  if (info.m_uElapsedMs == 0 || pState == nullptr || pState->GetState() != CTtlState::kLeaving ||
      !pState->IsReady())
    return;
  ShowTitleFrame(CGWndTtlCharaMakeFrame::kCtrlId);
  // With a mode change pending the request stays uncleared in the title state, and no task is
  // added to a mode that is about to end.
  if (IsModeRequestPending(info.m_pTaskSys)) return;
  CGameContextCl* pContext = GetGameContext();
  CGWUISystem* pUI = pContext != nullptr ? pContext->m_pUISystem : nullptr;
  switch (pState->GetRequest()) {
    case kTtlReqCreate:
      // Cleared before anything else, or the next step would read the same request and add a
      // second create task.
      pState->ClearRequest();
      info.m_pTaskSys->AddTask(CTaskCreateCharaReq::kTaskId, new CTaskCreateCharaReq(m_pData), 0);
      // The frame stays on screen but takes no input while the create request runs, because this
      // task does not end here.
      if (CGWndTtlCharaMakeFrame* pFrame = MakeFrame()) pFrame->EnableWindow(false);
      if (pUI != nullptr) pUI->PlayUISound0();
      return;
    case kTtlReqMakeBack:
      pState->ClearRequest();
      info.m_pTaskSys->AddTask(CTaskCharaSelMode::kTaskId, new CTaskCharaSelMode(m_pData), 0);
      pState->SetState(CTtlState::kCharaSelect);
      if (pUI != nullptr) pUI->PlayUISound3();
      Kill(KILL_NOW);
      return;
    default:
      return;
  }
}
