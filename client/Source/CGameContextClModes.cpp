// The game context's part in the mode changes that errors and the play
// screen ask for, and in keeping the window's place.
#include "CGameContextCl.h"

#include "CGameInterfaceCl.h"
#include "CTtlState.h"
#include "ErrorDisplayMode.h"
#include "GameOptions.h"
#include "TitleMode.h"

#include <DX9_CNDxGraphics.h>
#include <Gam_CNGameProperty.h>
#include <Gam_CNTaskSys.h>
#include <Win_CBaseAppWnd.h>
#include <ZivA_CNTaskFunctions.h>

namespace {

bool RequestErrorMode(qvk::CNTaskSys* pTaskSys, uint32_t nMode, qvk::NTaskModeFunc pEnter,
                      qvk::NTaskModeFunc pLeave, bool bFade) {
  if (pTaskSys == nullptr) return false;
  return pTaskSys->RequestMode(nMode, pEnter, pLeave, bFade ? qvk::NFadeOutTaskFunc : nullptr, bFade);
}

// The way back from the field or the error screen shows the title's menu
// screen, not its opening.
void ShowTitleMenuScreen(CTtlState* pTtlState) {
  if (pTtlState != nullptr) pTtlState->PrepareForErrorDisplay();
}

}  // namespace

bool CGameContextCl::ReturnToTitle(bool bFade) {
  const bool bRequested =
      RequestErrorMode(m_pTaskSys, kModeReturnTitle, EnterReturnTitleMode, LeaveTitleMode, bFade);
  ShowTitleMenuScreen(m_pTtlState);
  return bRequested;
}

bool CGameContextCl::EnterErrorMode(bool bFade) {
  const bool bRequested =
      RequestErrorMode(m_pTaskSys, kModeErrorDisplay, EnterErrorDisplayMode, LeaveErrorDisplayMode, bFade);
  ShowTitleMenuScreen(m_pTtlState);
  return bRequested;
}

bool CGameContextCl::HasActorManager() const {
  return m_pActorManager != nullptr;
}

void CGameContextCl::SaveWindowPlacement() {
  if (g_pGameInterface == nullptr || g_pGameInterface->m_pGameOption == nullptr ||
      g_pGameInterface->m_pMainWnd == nullptr || g_pGameInterface->m_pGraphics == nullptr ||
      !g_pGameInterface->m_pGraphics->m_bWindowed)
    return;
  const HWND hWnd = g_pGameInterface->m_pMainWnd->m_hWnd;
  // The layer's windows are never minimised or maximised: the window's
  // rectangle is its normal place.
  RECT rc{};
  if (!IsWindow(hWnd) || !GetWindowRect(hWnd, &rc)) return;
  // The frame the window's styles add to its client area.
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(hWnd, GWL_STYLE)), GetMenu(hWnd) != nullptr,
                     static_cast<DWORD>(GetWindowLongA(hWnd, GWL_EXSTYLE)));
  qvk::CNGameProperty& options = *g_pGameInterface->m_pGameOption;
  options.SetInt(kOptWindowedX, rc.left);
  options.SetInt(kOptWindowedY, rc.top);
  options.SetInt(kOptWindowedW, (rc.right - rc.left) - (frame.right - frame.left));
  options.SetInt(kOptWindowedH, (rc.bottom - rc.top) - (frame.bottom - frame.top));
}
