/*
 * Runs the terms screen by polling the shared title state once a step. Until the camera is ready,
 * Enter only snaps it to its stop; from then on StepReady shows the frame and handles requests.
 * The keys store the same requests that it reads, so a key press is acted on in a following step.
 */
#include "CTaskLicence.h"

#include "CGWTitleAllFrame.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "CTtlState.h"
#include "GameModes.h"
#include "ServerSelectMode.h"
#include "TitleMode.h"
#include "TitleScreenSteps.h"

#include <Dx8_CNDxInput.h>
#include <Gam_CNTaskSys.h>

namespace {

void PlaySound(bool bAgree) {
  CGameContextCl* pContext = GetGameContext();
  if (pContext == nullptr || pContext->m_pUISystem == nullptr) return;
  if (bAgree)
    pContext->m_pUISystem->PlayUISound0();
  else
    pContext->m_pUISystem->PlayUISound3();
}

bool KeyWithFocus(uint16_t wKey) {
  return IsTitleKeyPressed(wKey) && HasTitleKeyFocus();
}

}  // namespace

void CTaskLicence::Init() {
  // Without the frame there is nothing to agree to, so the task records the error and ends.
  if (CreateTitleFrame(new CGWndTtlLicenceFrame, CGWndTtlLicenceFrame::kCtrlId)) return;
  if (CGameContextCl* pContext = GetGameContext()) pContext->SetError(kErrorNoFrame);
  Kill(KILL_NOW);
}

void CTaskLicence::Term() {
  DestroyTitleFrame(CGWndTtlLicenceFrame::kCtrlId);
}

void CTaskLicence::Exec(const qvk::t_NTaskFrameInfo& info) {
  CTtlState* pState = GetTtlState();
  if (info.m_uElapsedMs == 0 || pState == nullptr) return;
  pState->Update();
  StepTitleUI(info);
  if (pState->GetState() != CTtlState::kTerms) return;
  if (!pState->IsReady()) {
    if (KeyWithFocus(qvk::NDIKEX_ENTER)) pState->SnapCamera();
    return;
  }
  StepReady(*pState, info.m_pTaskSys);
}

void CTaskLicence::StepReady(CTtlState& state, qvk::CNTaskSys* pTaskSys) {
  ShowTitleFrame(CGWndTtlLicenceFrame::kCtrlId);
  // A pending mode change holds requests back, so a second one cannot be started on top of it.
  if (IsModeRequestPending(pTaskSys)) return;
  switch (state.GetRequest()) {
    case kTtlReqAgree:
      // Cleared before the state moves on, so the same request is not handled twice.
      state.ClearRequest();
      RequestServerSelectMode(pTaskSys);
      state.SetState(CTtlState::kWorldSelect);
      PlaySound(true);
      return;
    case kTtlReqDecline:
      state.ClearRequest();
      pTaskSys->RequestMode(kModeReturnTitle, EnterReturnTitleMode, LeaveTitleMode, nullptr, false);
      state.SetState(CTtlState::kBackToTitle);
      PlaySound(false);
      return;
    default:
      break;
  }
  if (KeyWithFocus(qvk::NDIKEX_ENTER))
    state.SetRequest(kTtlReqAgree);
  else if (KeyWithFocus(DIK_ESCAPE))
    state.SetRequest(kTtlReqDecline);
}
