/*
 * Shows the error stored in the mode data and waits for the player's answer. Init picks the
 * request the error frame is to raise, hands over the texts and clears the stored error; Exec then
 * polls the title state for that request, asks for the matching mode and ends the task.
 */
#include "CTaskCharaSelectError.h"

#include "CGWTitleAllFrame.h"
#include "CGWndTtlErrorDispFrame.h"
#include "CTaskModeDataCharaSelect.h"
#include "CTtlState.h"
#include "CharaSelectMode.h"
#include "ServerSelectMode.h"
#include "TitleScreenSteps.h"

CTaskCharaSelectError::CTaskCharaSelectError(CTaskModeDataCharaSelect* pData) : CTaskCharaSelBase(pData, 0) {}

void CTaskCharaSelectError::Init() {
  if (!CreateTitleFrame(new CGWndTtlErrorDispFrame, CGWndTtlErrorDispFrame::kCtrlId))
    return FailWith(kErrorNoFrame);
  ShowTitleFrame(CGWndTtlErrorDispFrame::kCtrlId);
  // A refusal leads back to the character list, any other kind to the login. The kind has to be
  // read here, before it is reset below.
  const int32_t request =
      m_pData->m_dwErrorKind == CTaskModeDataCharaSelect::kErrorRefused ? kTtlReqErrReload : kTtlReqErrLogin;
  auto* pFrame = static_cast<CGWndTtlErrorDispFrame*>(FindTitleFrame(CGWndTtlErrorDispFrame::kCtrlId));
  const bool bShown = pFrame->ShowError(m_pData->m_strErrorBody.c_str(), m_pData->m_strErrorCaption.c_str(),
                                        static_cast<uint32_t>(request));
  // Cleared even when the frame could not show the error, which is why bShown is tested only
  // afterwards.
  m_pData->m_byErrorPending = 0;
  m_pData->m_dwErrorKind = 0;
  m_pData->m_strErrorBody.clear();
  if (!bShown) FailWith(kErrorNoFrame);
}

void CTaskCharaSelectError::Term() {
  DestroyTitleFrame(CGWndTtlErrorDispFrame::kCtrlId);
}

void CTaskCharaSelectError::Exec(const qvk::t_NTaskFrameInfo& info) {
  CTtlState* pState = GetTtlState();
  if (info.m_uElapsedMs == 0 || pState == nullptr) return;
  switch (pState->GetRequest()) {
    case kTtlReqErrLogin:
      pState->ClearRequest();
      // Marks the return as a repeated login before the server select mode is requested.
      pState->m_byReLogin = 1;
      RequestServerSelectMode(info.m_pTaskSys);
      pState->SetState(CTtlState::kLogin);
      break;
    case kTtlReqErrReload:
      pState->ClearRequest();
      RequestCharaSelectMode(info.m_pTaskSys);
      pState->SetState(CTtlState::kCharaSelect);
      break;
    default:
      return;
  }
  // Reached only after one of the two requests; on any other the task keeps waiting.
  Kill(KILL_NOW);
}
