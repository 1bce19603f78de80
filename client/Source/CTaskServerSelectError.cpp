/*
 * Hands the error frame a request code in Init and waits in Exec until that code turns up in the
 * title state. The code picks the task that follows, and this task then ends, taking the frame
 * with it in Term.
 */
#include "CTaskServerSelectError.h"

#include "CGWTitleAllFrame.h"
#include "CGWndTtlErrorDispFrame.h"
#include "CGameContextCl.h"
#include "CTaskLogin.h"
#include "CTaskLoginMsConnect.h"
#include "CTaskModeDataServerSelect.h"
#include "CTaskServerSelect.h"
#include "CTtlState.h"
#include "ServerSelectMode.h"
#include "TitleScreenSteps.h"

#include <Gam_CNTaskSys.h>

int32_t CTaskServerSelectError::RequestOfKind(uint32_t dwKind) {
  switch (dwKind) {
    case CTaskModeDataServerSelect::kErrorWorldList:
      return kTtlReqErrWorldList;
    case CTaskModeDataServerSelect::kErrorLogin:
      return kTtlReqErrLogin;
    case CTaskModeDataServerSelect::kErrorRetry:
      return kTtlReqErrRetry;
    case CTaskModeDataServerSelect::kErrorAccount:
      return kTtlReqErrAccount;
    default:
      return 0;
  }
}

void CTaskServerSelectError::Init() {
  bool bShown = CreateTitleFrame(new CGWndTtlErrorDispFrame, CGWndTtlErrorDispFrame::kCtrlId);
  if (bShown) {
    // The box is a popup of the frame: the frame shows first.
    ShowTitleFrame(CGWndTtlErrorDispFrame::kCtrlId);
    auto* pFrame = static_cast<CGWndTtlErrorDispFrame*>(FindTitleFrame(CGWndTtlErrorDispFrame::kCtrlId));
    // A frame that exists but cannot show its box counts as a failure too, and ends in game error
    // 33 below.
    bShown = pFrame->ShowError(m_pData->m_strErrorBody.c_str(), m_pData->m_strErrorCaption.c_str(),
                               static_cast<uint32_t>(RequestOfKind(m_pData->m_dwErrorKind)));
  }
  // The texts and the kind are read above, so the clearing has to wait until here. It also happens
  // on failure, so that no old error stays in the mode data.
  m_pData->ClearError();
  if (bShown) return;
  if (CGameContextCl* pContext = GetGameContext()) pContext->SetError(kErrorNoFrame);
  Kill(KILL_NOW);
}

void CTaskServerSelectError::Term() {
  DestroyTitleFrame(CGWndTtlErrorDispFrame::kCtrlId);
}

void CTaskServerSelectError::Exec(const qvk::t_NTaskFrameInfo& info) {
  CTtlState* pState = GetTtlState();
  if (info.m_uElapsedMs == 0 || pState == nullptr) return;
  qvk::CNTaskSys* pTaskSys = info.m_pTaskSys;
  switch (pState->GetRequest()) {
    case kTtlReqErrWorldList:
      pTaskSys->AddTask(kTaskServerSelect, new CTaskServerSelect(m_pData), 0);
      pState->SetState(CTtlState::kWorldSelect);
      break;
    case kTtlReqErrLogin:
      pTaskSys->AddTask(kTaskLogin, new CTaskLogin(m_pData), 0);
      pState->SetState(CTtlState::kLogin);
      break;
    case kTtlReqErrRetry:
      // Unlike the two cases above, this one leaves the title state's screen unchanged.
      pTaskSys->AddTask(kTaskLoginMsConnect, new CTaskLoginMsConnect(m_pData), 0);
      break;
    case kTtlReqErrAccount:
      if (CGameContextCl* pContext = GetGameContext()) pContext->SetError(kErrorAccount);
      break;
    default:
      // Other requests are neither cleared nor acted on, and the error screen stays.
      return;
  }
  // Cleared before the task ends, so the task that follows does not meet the answered request.
  pState->ClearRequest();
  Kill(KILL_NOW);
}
