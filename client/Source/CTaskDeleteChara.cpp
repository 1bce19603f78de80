/*
 * Runs the delete questions and hands over to the request task when the player agrees. Init builds
 * and shows the frame, then starts the questions with the name of the selected character. Exec
 * waits for an answer left as a request code in the title state, and Term removes the frame. On
 * yes, the character's id goes into the shared mode data, where the next task picks it up.
 */
#include "CTaskDeleteChara.h"

#include "CGWTitleAllFrame.h"
#include "CGWndTtlCharaDelFrame.h"
#include "CGameContextCl.h"
#include "CTaskCharaSelMode.h"
#include "CTaskDeleteCharaReq.h"
#include "CTaskModeDataCharaSelect.h"
#include "CTtlState.h"
#include "GameModes.h"
#include "TitleScreenSteps.h"

#include "Ui/CGWUISystem.h"

#include <Gam_CNTaskSys.h>

CTaskDeleteChara::CTaskDeleteChara(CTaskModeDataCharaSelect* pData) : CTaskCharaSelBase(pData, 5) {}

void CTaskDeleteChara::Init() {
  if (!CreateTitleFrame(new CGWndTtlCharaDelFrame, CGWndTtlCharaDelFrame::kCtrlId))
    return FailWith(kErrorNoFrame);
  // The questions are popups of the frame: it shows first.
  ShowTitleFrame(CGWndTtlCharaDelFrame::kCtrlId);
  // With no valid slot selected the questions start with an empty name.
  const std::u16string name = m_pData->IsValidSlot(m_pData->m_nSelected)
                                  ? m_pData->m_Slots[static_cast<size_t>(m_pData->m_nSelected)].GetName()
                                  : std::u16string();
  static_cast<CGWndTtlCharaDelFrame*>(FindTitleFrame(CGWndTtlCharaDelFrame::kCtrlId))->Start(name.c_str());
}

void CTaskDeleteChara::Term() {
  DestroyTitleFrame(CGWndTtlCharaDelFrame::kCtrlId);
}

void CTaskDeleteChara::Exec(const qvk::t_NTaskFrameInfo& info) {
  CTtlState* pState = GetTtlState();
  if (info.m_uElapsedMs == 0 || pState == nullptr || !pState->IsReady()) return;
  // Once a mode change is pending an answer is no longer acted on.
  if (IsModeRequestPending(info.m_pTaskSys)) return;
  CGameContextCl* pContext = GetGameContext();
  CGWUISystem* pUI = pContext != nullptr ? pContext->m_pUISystem : nullptr;
  switch (pState->GetRequest()) {
    case kTtlReqDeleteYes:
      // The request is cleared before it is acted on, so that the same answer is not read twice.
      pState->ClearRequest();
      if (!m_pData->IsValidSlot(m_pData->m_nSelected)) {
        pState->SetState(CTtlState::kCharaSelect);
      } else {
        // The id must be stored before the request task is added, because that task's Init copies
        // it into the message.
        m_pData->m_qwDeleteId = m_pData->m_Slots[static_cast<size_t>(m_pData->m_nSelected)].GetId();
        info.m_pTaskSys->KillTaskID(CTaskCharaSelMode::kTaskId, KILL_NOW);
        info.m_pTaskSys->AddTask(CTaskDeleteCharaReq::kTaskId, new CTaskDeleteCharaReq(m_pData), 0);
        if (pUI != nullptr) pUI->PlayUISound0();
      }
      break;
    case kTtlReqDeleteNo:
      pState->ClearRequest();
      pState->SetState(CTtlState::kCharaSelect);
      if (pUI != nullptr) pUI->PlayUISound3();
      break;
    default:
      // Without an answer the task stays alive; only the two answers reach the Kill below.
      return;
  }
  Kill(KILL_NOW);
}
