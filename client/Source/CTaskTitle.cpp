/*
 * Drives the title screen through its movie, attract pan and menu. Each step updates the title
 * state and the UI, then handles a waiting request, and only without one runs the code of the
 * current state. ENTER in the menu sets a request that a later step turns into the licence mode.
 * The music id and idle clock are kept in the title state, the last cursor position in the task.
 */
#include "CTaskTitle.h"

#include "CGWTitleAllFrame.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CGameSoundCl.h"
#include "CTtlState.h"
#include "CZorvAppCl.h"
#include "GameModes.h"
#include "LicenceMode.h"
#include "TitleScreenSteps.h"

#include <Dx8_CNDxInput.h>
#include <Gam_CNTaskSys.h>
#include <Win_CBaseWnd.h>

namespace {

// The screen state's skip key: ENTER with the focus, or a click of the
// given buttons over the client area.
bool SkipPressed(bool bWithSpace, bool bRightButton, bool bCheckChildren) {
  // The focus test covers the keys only; a click is tested against the client area instead.
  const bool key = (IsTitleKeyPressed(qvk::NDIKEX_ENTER) || (bWithSpace && IsTitleKeyPressed(DIK_SPACE))) &&
                   HasTitleKeyFocus();
  const bool click = (IsTitleKeyPressed(qvk::NDIKEX_MSBTNL) ||
                      (bRightButton && IsTitleKeyPressed(qvk::NDIKEX_MSBTNL + 1))) &&
                     IsMouseInTitleClient(bCheckChildren);
  return key || click;
}

HWND MainWindow() {
  return g_pGameInterface != nullptr && g_pGameInterface->m_pMainWnd != nullptr
             ? g_pGameInterface->m_pMainWnd->m_hWnd
             : nullptr;
}

}  // namespace

CTaskTitle::CTaskTitle(CTaskModeDataTitle* pData) : m_pData(pData) { GetCursorPos(&m_ptCursor); }

void CTaskTitle::Init() {
  if (CTtlState* pState = GetTtlState()) pState->ClearIdle();
  if (!CreateTitleFrame(new CGWndTtlTitleStartFrame, CGWndTtlTitleStartFrame::kCtrlId)) {
    if (CGameContextCl* pContext = GetGameContext()) pContext->SetError(kErrorNoFrame);
    Kill(KILL_NOW);
    return;
  }
  // Taken again because the cursor may have moved since the constructor; StepMenu measures
  // movement from this point.
  GetCursorPos(&m_ptCursor);
}

void CTaskTitle::Term() { DestroyTitleFrame(CGWndTtlTitleStartFrame::kCtrlId); }

void CTaskTitle::Exec(const qvk::t_NTaskFrameInfo& info) {
  CTtlState* pState = GetTtlState();
  if (info.m_uElapsedMs == 0 || pState == nullptr) return;
  pState->Update();
  StepTitleUI(info);
  // The order matters: while a mode change waits, HandleRequest is not called and the request
  // stays. A handled request also ends the step, before the state's own code.
  if (IsModeRequestPending(info.m_pTaskSys) || HandleRequest(*pState, info.m_pTaskSys)) return;
  switch (pState->GetState()) {
    case CTtlState::kMovie:
      // The movie takes the widest choice: ENTER, SPACE, or a click of either button.
      if (SkipPressed(true, true, false)) pState->SkipMovie();
      break;
    case CTtlState::kAttractPan:
      // One try on the pan's first step; if it fails, the menu tries again on each of its steps.
      if (pState->GetStepCount() == 1) StartTitleMusic(*pState);
      if (SkipPressed(false, false, true)) pState->SetState(CTtlState::kTitleMenu);
      break;
    case CTtlState::kTitleMenu:
      StepMenu(*pState);
      break;
    default:
      break;
  }
}

void CTaskTitle::StartTitleMusic(CTtlState& state) {
  CGameSoundCl* pSound = GetGameSound();
  // An id of 0 or more means that the music has been started, which makes repeated calls harmless.
  if (state.GetMusicId() >= 0 || pSound == nullptr) return;
  // A negative id is not stored, so a later call can try again.
  if (const int32_t nId = pSound->PlayBgmByName(kTitleMusic); nId >= 0) state.SetMusicId(nId);
}

bool CTaskTitle::HandleRequest(CTtlState& state, qvk::CNTaskSys* pTaskSys) {
  switch (state.GetRequest()) {
    case kTtlReqStart:
      state.ClearRequest();
      pTaskSys->RequestMode(kModeLicence, EnterLicenceMode, LeaveLicenceMode, nullptr, false);
      state.SetState(CTtlState::kTerms);
      state.ClearIdle();
      if (CGameContextCl* pContext = GetGameContext(); pContext != nullptr && pContext->m_pUISystem != nullptr)
        pContext->m_pUISystem->PlayUISound0();
      return true;
    case kTtlReqQuit:
      state.ClearRequest();
      // Cleared before the close message is posted, so the window already finds it at 0 when it
      // handles the message.
      if (CZorvAppCl* pApp = GetZorvApp()) pApp->m_bConfirmClose = 0;
      PostMessageA(MainWindow(), WM_CLOSE, 0, 0);
      return true;
    default:
      return false;
  }
}

void CTaskTitle::StepMenu(CTtlState& state) {
  StartTitleMusic(state);
  if (state.IsReady()) {
    ShowTitleFrame(CGWndTtlTitleStartFrame::kCtrlId);
    if (IsTitleKeyPressed(qvk::NDIKEX_ENTER) && HasTitleKeyFocus()) {
      state.SetRequest(kTtlReqStart);
      return;
    }
    POINT cursor;
    GetCursorPos(&cursor);
    const HWND hMain = MainWindow();
    // Movement counts only with the main window in front. The old position is kept meanwhile, so a
    // cursor moved in the background counts once the window is back.
    if (hMain != nullptr && GetForegroundWindow() == hMain &&
        (cursor.x != m_ptCursor.x || cursor.y != m_ptCursor.y)) {
      m_ptCursor = cursor;
      state.StartIdle();
    }
  }
  // Reached on steps when the menu is not ready too, so the idle time also runs then.
  StepIdle(state);
}

void CTaskTitle::StepIdle(CTtlState& state) {
  // A start of 0 means that no idle time is running; this step only starts it.
  if (state.GetIdleStart() == 0) {
    state.StartIdle();
    return;
  }
  // The unsigned difference holds across a timeGetTime wrap, and a time equal to the limit still
  // waits.
  if (timeGetTime() - state.GetIdleStart() <= kIdleLimitMs) return;
  state.StartIdleRestart();
  state.StopMusic(GetGameSound());
  CGWBase* pFrame = FindTitleFrame(CGWndTtlTitleStartFrame::kCtrlId);
  // The notice goes only to a frame that exists and is visible; the restart and the music stop
  // above happen either way.
  if (pFrame != nullptr && (pFrame->GetStyle() & GWS_VISIBLE) != 0) pFrame->PostNotify(pFrame, 1, 0, 0, 0, pFrame);
}
