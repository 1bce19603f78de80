/*
 * Drives the login screen from the request kept in the title state. Exec waits for the login state
 * and a ready camera, then shows the frame and acts on OK or back. TakeLogin checks the failure
 * lock, copies the typed texts into the shared mode data and starts the connection task. Both ways
 * out add the next task before killing this one, and the mode data passes on to it.
 */
#include "CTaskLogin.h"

#include "CGWndTtlLoginFrame.h"
#include "CGameContextCl.h"
#include "CLoginSettingCl.h"
#include "CTaskModeDataServerSelect.h"
#include "CTaskMsBind.h"
#include "CTaskServerSelect.h"
#include "CTtlState.h"
#include "GameModes.h"
#include "LoginDomain.h"
#include "ServerSelectMode.h"
#include "TitleScreenSteps.h"
#include "TitleTaskKeys.h"
#include "WipedText.h"

#include "Ui/CGWUISystem.h"

#include <Gam_CNTaskSys.h>

#include <cstring>

namespace {

// Looked up at each use instead of being kept, so callers of a running screen test for null.
CGWndTtlLoginFrame* LoginFrame() {
  return static_cast<CGWndTtlLoginFrame*>(FindTitleFrame(CGWndTtlLoginFrame::kCtrlId));
}

void PlaySound(int nSound) {
  CGameContextCl* pContext = GetGameContext();
  if (pContext != nullptr && pContext->m_pUISystem != nullptr) pContext->m_pUISystem->PlayUISound(nSound);
}

// Appends at most nMax characters of the source, never past nSize - 1.
void StrAppendN(char* pDest, int nSize, const char* pSrc, int nMax) {
  // The search for the end is bounded too, so an unterminated buffer is not overrun. With size 8,
  // "abcde" plus "xyz" becomes "abcdexy".
  int len = 0;
  while (len < nSize - 1 && pDest[len] != 0) ++len;
  for (int i = 0; i < nMax && pSrc[i] != 0 && len < nSize - 1; ++i) pDest[len++] = pSrc[i];
  pDest[len] = 0;
}

}  // namespace

CTaskLogin::CTaskLogin(CTaskModeDataServerSelect* pData) : m_pData(pData) {
  m_pData->m_dwPhase = CTaskModeDataServerSelect::kPhaseLogin;
}

void CTaskLogin::Fail() {
  if (CGameContextCl* pContext = GetGameContext()) pContext->SetError(kErrorNoFrame);
  Kill(KILL_NOW);
}

void CTaskLogin::Init() {
  if (!CreateTitleFrame(new CGWndTtlLoginFrame, CGWndTtlLoginFrame::kCtrlId)) return Fail();
  // Plain text lives only in these wiped buffers; the mode data holds the encoded form.
  TWipedString<65> account, password;
  ReadSecureText(account, m_pData->m_Account);
  ReadSecureText(password, m_pData->m_Password);
  const CLoginSettingCl* pSetting = GetGameContext()->m_pLoginSetting;
  LoginFrame()->SetLoginData(account.Data(), password.Data(), kLoginDomainSuffix,
                             pSetting != nullptr && pSetting->m_bKeep);
}

void CTaskLogin::Term() {
  DestroyTitleFrame(CGWndTtlLoginFrame::kCtrlId);
}

void CTaskLogin::TakeLogin(qvk::CNTaskSys* pTaskSys, CTtlState& state) {
  CGWndTtlLoginFrame* pFrame = LoginFrame();
  if (pFrame == nullptr) return Fail();
  // The lock starts with the eleventh failure, since 10 is not above kLockCount.
  if (state.GetLoginFailureCount() > kLockCount) {
    // The unsigned subtraction stays right when timeGetTime wraps. A failure at 1000000 ms locks
    // until 2800000 ms, when the difference is no longer below 1800000 and the count is cleared.
    if (timeGetTime() - state.GetLoginFailureTime() < kLockMs) return pFrame->ShowLockNotice();
    state.ClearLoginFailures();
  }
  TWipedString<260> account, password, accountId;
  pFrame->GetAccount(account.Data(), account.Size());
  pFrame->GetPassword(password.Data(), password.Size());
  // Both buffers have the same size, so the whole array is copied, terminator included, before the
  // suffix is appended.
  std::memcpy(accountId.Data(), account.Data(), sizeof account.m_a);
  StrAppendN(accountId.Data(), accountId.Size(), kLoginDomainSuffix, accountId.Size());
  // The records hold 64 characters: longer texts are cut there.
  account.m_a[64] = password.m_a[64] = accountId.m_a[64] = 0;
  m_pData->m_Account.SetString(account.Data());
  m_pData->m_AccountId.SetString(accountId.Data());
  m_pData->m_Password.SetString(password.Data());
  m_pData->m_byKeep = pFrame->GetKeep() ? 1 : 0;
  pTaskSys->AddTask(kTaskMsBind, new CTaskMsBind(m_pData, true), 0);
  PlaySound(0);
  Kill(KILL_NOW);
}

void CTaskLogin::Exec(const qvk::t_NTaskFrameInfo& info) {
  if (info.m_uElapsedMs == 0) return;
  CTtlState* pState = GetTtlState();
  if (pState == nullptr || pState->GetState() != CTtlState::kLogin) return;
  if (!pState->IsReady()) {
    // During the camera move the decide key only skips ahead; the frame is not shown yet.
    if (IsTitleDecide()) pState->SnapCamera();
    return;
  }
  ShowTitleFrame(CGWndTtlLoginFrame::kCtrlId);
  if (IsModeRequestPending(info.m_pTaskSys)) return;
  switch (pState->GetRequest()) {
    case kTtlReqLoginOk:
      pState->ClearRequest();
      return TakeLogin(info.m_pTaskSys, *pState);
    case kTtlReqLoginBack:
      pState->ClearRequest();
      info.m_pTaskSys->AddTask(kTaskServerSelect, new CTaskServerSelect(m_pData), 0);
      pState->SetState(CTtlState::kWorldSelect);
      PlaySound(3);
      Kill(KILL_NOW);
      return;
    default:
      break;
  }
  // While an input field has the focus or a modal window is open, the keys belong to it and must
  // not leave the screen.
  if ((m_pData->m_dwUIFlags & CGWUISystem::kInputFocus) != 0 || HasTitleModal()) return;
  if (IsTitleDecide()) {
    // Decide starts typing in the account field; the login itself comes from the frame's OK
    // request.
    if (CGWndTtlLoginFrame* pFrame = LoginFrame()) pFrame->FocusAccount();
  } else if (IsTitleCancel()) {
    // Stored rather than acted on, so the key takes the same path as the frame's back request on a
    // following step.
    pState->SetRequest(kTtlReqLoginBack);
  }
}
