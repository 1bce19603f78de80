/*
 * Handles the main window's messages, from creation to closing. WindowProc first offers a message
 * to PreRoute; what no service takes reaches the switch, where a case either answers it or breaks
 * out to the base class. Display changes come from a command or from two private messages and meet
 * in SwitchDisplay. A failed change clears the application's confirm flag and posts WM_CLOSE, so
 * it ends in OnCloseRequest like a user's close, but without the questions.
 */
#include "CAppWndCl.h"

#include "CGameCl.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CMyCharaDataCl.h"
#include "CUsbDeviceChangeMsgRouter.h"
#include "CZorvAppCl.h"
#include "ChooseDisplayMode.h"
#include "ClientResourceIds.h"
#include "CGWUIManager.h"
#include "GameModes.h"
#include "GameOptions.h"

#include <Bas_GNStr.h>
#include <DX9_CNDxGraphics.h>
#include <Dx8_CNDxInput.h>
#include <Gam_CNBaseGame.h>
#include <Gam_CNGameProperty.h>
#include <Gam_CNTaskSys.h>
#include <Sys_ExLogFile.h>
#include <Win_CWinMsgRouter.h>
#include <Win_CWindowsIme.h>

#include <new>

namespace {

constexpr const char16_t* kCloseText = u"『ゾルヴィア』を終了します。\nよろしいですか？";
constexpr const char16_t* kCloseCaption = u"『ゾルヴィア』終了確認";

}  // namespace

bool CAppWndCl::Create(LPCSTR pszName, int iWidth, int iHeight) {
  return CNBaseAppWnd::Create(kClassStyle, pszName, IDC_ARROW, MAKEINTRESOURCEA(IDR_MAIN_ACCEL), kWindowStyle,
                              iWidth, iHeight, MAKEINTRESOURCEA(IDI_MAIN_LARGE),
                              MAKEINTRESOURCEA(IDI_MAIN_SMALL), nullptr, nullptr, true, true);
}

CAppWndCl::~CAppWndCl() {
  // Covers a router that OnDestroy has not deleted; OnDestroy leaves the pointer null, and
  // deleting null does nothing.
  delete m_pDeviceChangeRouter;
  m_pDeviceChangeRouter = nullptr;
}

LRESULT CAppWndCl::OnCreate(LPCREATESTRUCTA pCreate) {
  // The base class goes first, and its failure is passed on before a router exists. An answer of
  // -1 to WM_CREATE makes Windows give up the window.
  if (CNBaseAppWnd::OnCreate(pCreate) < 0) return -1;
  // The nothrow form yields null instead of an exception, which is why each use of the router
  // tests the pointer.
  m_pDeviceChangeRouter = new (std::nothrow) CUsbDeviceChangeMsgRouter;
  if (m_pDeviceChangeRouter != nullptr) m_pDeviceChangeRouter->Register(m_hWnd);
  return 0;
}

void CAppWndCl::OnDestroy() {
  // The router is unregistered before it is deleted. The pointer is then cleared because PreRoute
  // tests it for messages that still arrive while the window goes down.
  if (m_pDeviceChangeRouter != nullptr) m_pDeviceChangeRouter->Unregister();
  delete m_pDeviceChangeRouter;
  m_pDeviceChangeRouter = nullptr;
  CNBaseAppWnd::OnDestroy();
}

// Asks the services in a fixed order and stops at the first that handles the message, so later
// ones do not see it. While there is no game interface, the device-change router is not asked
// either.
bool CAppWndCl::PreRoute(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  CGameInterfaceCl* pIf = g_pGameInterface;
  if (pIf == nullptr) return false;
  if (pIf->m_pWinMsgRouter != nullptr &&
      pIf->m_pWinMsgRouter->Route(m_hWnd, uMsg, wParam, lParam, pResult) != 0)
    return true;
  if (pIf->m_pGraphics != nullptr &&
      pIf->m_pGraphics->HandleWindowMessage(m_hWnd, uMsg, wParam, lParam, pResult))
    return true;
  // The input gets no pResult, so a message it takes is answered with the 0 that WindowProc put
  // there.
  if (pIf->m_pInput != nullptr && pIf->m_pInput->MsgProc(m_hWnd, uMsg, wParam, lParam) != 0) return true;
  if (pIf->m_pWindowsIME != nullptr && pIf->m_pWindowsIME->MsgProc(m_hWnd, uMsg, wParam, lParam, pResult))
    return true;
  return m_pDeviceChangeRouter != nullptr &&
         m_pDeviceChangeRouter->Route(m_hWnd, uMsg, wParam, lParam, pResult) != 0;
}

LRESULT CAppWndCl::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (PreRoute(uMsg, wParam, lParam, &result)) return result;
  switch (uMsg) {
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_CLOSE:
      return OnCloseRequest(wParam, lParam);
    case WM_ERASEBKGND:
      // Nonzero tells Windows that the background is done, so it does not paint over the game's
      // picture.
      return 1;
    case WM_SETCURSOR:
      return OnSetCursorMsg(wParam, lParam);
    case WM_GETMINMAXINFO:
      return OnGetMinMaxInfoMsg(lParam);
    case WM_KEYDOWN:
      // Bit 30 of lParam is set when the key was already down, so holding Return sets the latch on
      // the first press and not on the repeats.
      if (wParam == VK_RETURN && (lParam & (1 << 30)) == 0) {
        if (CZorvAppCl* pApp = GetZorvApp()) pApp->m_bEnterLatch = 1;
      }
      break;
    case WM_SYSKEYUP:
      if (wParam == VK_MENU) return 0;  // a lone Alt opens no menu
      break;
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of the command itself, so they are masked off before
      // comparing. A double click on the caption sends 0xF032, which becomes 0xF030, SC_MAXIMIZE.
      if ((wParam & 0xFFF0) == SC_SIZE || (wParam & 0xFFF0) == SC_MAXIMIZE) return 0;
      CNBaseAppWnd::WindowProc(uMsg, wParam, lParam);
      return 0;
    case WM_MENUCHAR:
      return MAKELRESULT(0, 1);  // close the menu without a beep
    case WM_LBUTTONDOWN:
      ReacquireInputOnce();
      break;
    case WM_EXITSIZEMOVE: {
      CGameContextCl* pContext = GetGameContext();
      // Sent once when a move or resize ends, so the placement is not saved at every step of a
      // drag. Before there is an actor manager nothing is saved.
      if (pContext != nullptr && pContext->HasActorManager()) pContext->SaveWindowPlacement();
      break;
    }
    case WM_SWITCH_DISPLAY_STANDARD:
      return SwitchDisplay(true, wParam != 0, false);
    case WM_SWITCH_DISPLAY_OPTIONS:
      return SwitchDisplay(false, wParam != 0, false);
    case WM_COMMAND:
      return OnCommandMsg(wParam, lParam);
  }
  return CNBaseAppWnd::WindowProc(uMsg, wParam, lParam);
}

LRESULT CAppWndCl::OnCommandMsg(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDM_TOGGLE_FULLSCREEN: {
      const bool bWindowed = g_pGameInterface != nullptr && g_pGameInterface->m_pGraphics != nullptr &&
                             g_pGameInterface->m_pGraphics->m_bWindowed;
      // Before play the switch keeps the standard size; in play it takes the options' size.
      const CGameContextCl* pContext = GetGameContext();
      const bool bStandard = pContext == nullptr || !pContext->HasActorManager();
      // The target is the opposite of the present state. Without graphics bWindowed is false, but
      // SwitchDisplay then turns the toggle down anyway.
      return SwitchDisplay(bStandard, !bWindowed, true);
    }
    case IDM_FPS_DISPLAY:
      qvk::NSetDebugSwitchA(!qvk::NIsDebugSwitchA());
      return 0;
    case IDM_NET_DISPLAY:
      qvk::NSetDebugSwitchB(!qvk::NIsDebugSwitchB());
      return 0;
    // The version box, device change, end, CPU display, Print Screen, dummy
    // client and Alt+F4 do nothing here.
    case 506:
    case 40501:
    case 40502:
    case 40513:
    case 40518:
    case 40526:
    case 40530:
      return 0;
    default:
      return CNBaseAppWnd::WindowProc(WM_COMMAND, wParam, lParam);
  }
}

void CAppWndCl::ReacquireInputOnce() {
  CZorvAppCl* pApp = GetZorvApp();
  qvk::CNDxInput* pInput = g_pGameInterface != nullptr ? g_pGameInterface->m_pInput : nullptr;
  // An early return leaves m_bReacquireInput set, so a later click tries again. The flag is
  // cleared only after Acquire has been called.
  if (pApp == nullptr || !pApp->m_bStartupDone || !pApp->m_bReacquireInput || pInput == nullptr ||
      GetForegroundWindow() != m_hWnd)
    return;
  pInput->Unacquire();
  Sleep(1);
  pInput->Acquire();
  pApp->m_bReacquireInput = 0;
}

LRESULT CAppWndCl::OnCloseRequest(WPARAM wParam, LPARAM lParam) {
  CZorvAppCl* pApp = GetZorvApp();
  // With the flag off the whole block is skipped, including the battle refusal, and the window
  // closes at once.
  if (pApp != nullptr && pApp->m_bConfirmClose) {
    CGameContextCl* pContext = GetGameContext();
    const uint32_t nMode = pContext != nullptr ? GetCurrentMode(pContext->m_pTaskSys) : 0;
    if (nMode == kModeBattle) return 0;  // no closing in a battle
    // A field movie stops instead.
    if (nMode == kModePlayMain && StopMovieTaskOnExit()) return 0;
    // In the field the play screen asks: the logout window, or with Shift
    // held the quit box. Without them the system's question stands in.
    if (nMode == kModePlayMain && pContext->m_pUIManager != nullptr &&
        pContext->m_pUIManager->ShowExitPrompt(GetAsyncKeyState(VK_SHIFT) >= 0))
      return 0;
    // Only Yes goes on; No, or a box that could not be shown, keeps the window open.
    if (MessageBoxA(m_hWnd, qvk::NToString(kCloseText).c_str(), qvk::NToString(kCloseCaption).c_str(),
                    MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
      return 0;
  }
  // From here the close is settled. The closing flag is set first, then the context is released
  // and the graphics told, and the base class handles WM_CLOSE last.
  if (pApp != nullptr) pApp->m_bClosing = 1;
  if (CGameContextCl* pContext = GetGameContext()) pContext->ReleaseOnExit();
  if (g_pGameInterface != nullptr && g_pGameInterface->m_pGraphics != nullptr)
    g_pGameInterface->m_pGraphics->SetClosing();
  return CNBaseAppWnd::WindowProc(WM_CLOSE, wParam, lParam);
}

LRESULT CAppWndCl::OnSetCursorMsg(WPARAM wParam, LPARAM lParam) {
  // Outside the client area the base class chooses, so the frame keeps its usual cursors.
  if (LOWORD(lParam) != HTCLIENT) return CNBaseAppWnd::WindowProc(WM_SETCURSOR, wParam, lParam);
  // The game draws its own cursor once it runs, unless the options ask for the system's.
  const bool bHide = GetGameContext() != nullptr && g_pGameInterface->m_pGameOption != nullptr &&
                     g_pGameInterface->m_pGameOption->GetInt(kOptShowSysCursor) == 0;
  ::SetCursor(bHide ? nullptr : reinterpret_cast<HCURSOR>(GetClassLongPtrA(m_hWnd, GCLP_HCURSOR)));
  // Nonzero ends the cursor handling, so the choice just made stands.
  return 1;
}

LRESULT CAppWndCl::OnGetMinMaxInfoMsg(LPARAM lParam) {
  // Turns the smallest client area into an outer size for the window's present style and menu. If
  // the frame makes the rectangle (-8, -31, 808, 608), the minimum is 816 by 639.
  RECT rcMin{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRect(&rcMin, static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_STYLE)),
                   ::GetMenu(m_hWnd) != nullptr);
  auto* pInfo = reinterpret_cast<MINMAXINFO*>(lParam);
  pInfo->ptMinTrackSize = POINT{rcMin.right - rcMin.left, rcMin.bottom - rcMin.top};
  return 0;
}

LRESULT CAppWndCl::SwitchDisplay(bool bStandardSize, bool bWindowed, bool bToggle) {
  if (g_pGameInterface == nullptr) return 0;
  qvk::CNDxGraphics* pGraphics = g_pGameInterface->m_pGraphics;
  // Only the toggle is subject to these tests, among them the graphics' count that forbids a
  // display change.
  if (bToggle &&
      (pGraphics == nullptr || GetGameContext() == nullptr || pGraphics->GetForbidDisplayChange() > 0))
    return 0;
  t_DisplayModeRequest request;
  if (!ChooseDisplayMode(&request, bStandardSize, bWindowed, pGraphics, g_pGameInterface->m_pGameOption))
    return 0;
  // Kept from before the change, because m_bWindowed is read again afterwards as the new state and
  // a failure report needs the old one.
  const bool bWasWindowed = pGraphics->m_bWindowed;
  // Nothing to do when the device already runs so.
  if (!bToggle && bWindowed == bWasWindowed &&
      request.nWidth == static_cast<int32_t>(pGraphics->m_d3dsdBackBuffer.Width) &&
      request.nHeight == static_cast<int32_t>(pGraphics->m_d3dsdBackBuffer.Height) &&
      (bWindowed || request.nRefreshRate == static_cast<int32_t>(pGraphics->m_d3dDisplayMode.RefreshRate)))
    return 0;
  // Alt+Return and the options' switch let go of what the new device cannot keep.
  if (bToggle || !bStandardSize) {
    if (CGameContextCl* pContext = GetGameContext()) pContext->PrepareDisplayChange();
  }
  qvk::CNBaseGame* pGame = g_pGameInterface->m_pBaseGame;
  if (pGame != nullptr) pGame->SetPause(true);
  const HRESULT hr = pGraphics->ChangeDisplayMode(request.nWidth, request.nHeight, request.nDepth,
                                                  request.nRefreshRate, request.nMode);
  // The pause is lifted and the frame clock reset before hr is examined, so a failed switch does
  // not leave the game paused.
  if (pGame != nullptr) {
    pGame->SetPause(false);
    pGame->ResetFrameClock();
  }
  if (hr < 0) {
    FailDisplaySwitch(bWasWindowed, hr, bToggle, request);
    return 1;
  }
  // The option is stored only for a toggle that succeeded, and from the device's state rather than
  // the request.
  if (bToggle && g_pGameInterface->m_pGameOption != nullptr)
    g_pGameInterface->m_pGameOption->SetInt(kOptWindowed, pGraphics->m_bWindowed ? 1 : 0);
  // The option pages show the display as it now runs.
  if (const CGameContextCl* pContext = GetGameContext(); pContext != nullptr && pContext->m_pUIManager != nullptr)
    pContext->m_pUIManager->RefreshOptionPages();
  return 0;
}

void CAppWndCl::FailDisplaySwitch(bool bWasWindowed, HRESULT hr, bool bToggle,
                                  const t_DisplayModeRequest& request) {
  const char* pszText = bWasWindowed ? "WindowMode->FullScreen" : "FullScreen->WindowMode";
  const std::string text = std::string(pszText) + qvk::NToString(u"切り替え失敗");
  qvk::CNLogFile* pLog = qvk::NGetGlobalLog();
  qvk::NLogPrintf(pLog, "%s hr = %08x", text.c_str(), static_cast<uint32_t>(hr));
  if (bToggle) {
    // A toggle goes to the opposite state, so the old state alone gives both names.
    const char* pszOld = bWasWindowed ? "Windowed" : "FullScreen";
    const char* pszNew = bWasWindowed ? "FullScreen" : "Windowed";
    qvk::NLogPrintf(pLog, "ChangedParam:\n%s->%s\nWidth = %d\nHeight = %d\nDepth=%d\nRefreshRate=%d", pszOld,
                    pszNew, request.nWidth, request.nHeight, request.nDepth, request.nRefreshRate);
  }
  char szBox[256];
  qvk::NSPrintf(szBox, sizeof(szBox), "%s \nhr = %08x", text.c_str(), static_cast<uint32_t>(hr));
  MessageBoxA(m_hWnd, szBox, "Error", MB_ICONEXCLAMATION);
  // Cleared before the message is posted, so that OnCloseRequest neither asks nor refuses. Posting
  // lets SwitchDisplay return before the close is handled.
  if (CZorvAppCl* pApp = GetZorvApp()) pApp->m_bConfirmClose = 0;
  PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
}
