/*
 * Picks up the error code stored in the game context and carries out what its class demands. Exec
 * copies the code, clears the stored one, deals with the network, and then shows a box, enters
 * error mode or does nothing more. Since the code is cleared before any of this, a later step acts
 * only on a newly stored error.
 */
#include "CTaskGameErrorWatch.h"

#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CNetContextCl.h"
#include "CZorvAppCl.h"
#include "FormatWString.h"
#include "MsgText.h"

#include <Bas_GNStr.h>
#include <Gam_CNBaseGame.h>
#include <Sys_ExLogFile.h>
#include <Win_CBaseWnd.h>

#include <string>

CTaskGameErrorWatch::EClass CTaskGameErrorWatch::Classify(uint32_t dwCode) {
  if (dwCode == 0) return EClass::kNone;
  if ((dwCode >= 3 && dwCode <= 7) || dwCode == 18 || dwCode == 20 || (dwCode >= 36 && dwCode <= 38))
    return EClass::kDisplay;
  if (dwCode >= 41 && dwCode <= 51) return EClass::kSilent;
  // Codes not listed above are fatal, so a new code ends the program unless it is added to a
  // range. For example 5 is a display error, 45 is silent and 19 is fatal.
  return EClass::kFatal;
}

void CTaskGameErrorWatch::Exec(const qvk::t_NTaskFrameInfo& info) {
  if (info.m_uElapsedMs == 0) return;
  CGameContextCl* pContext = GetGameContext();
  if (pContext == nullptr || pContext->m_dwErrorCode == 0) return;
  const uint32_t dwCode = pContext->m_dwErrorCode;
  const EClass cls = Classify(dwCode);
  // The code is kept as the error parameter, because the next call clears the stored error.
  pContext->SetErrorParam(dwCode);
  pContext->ClearError();
  if (g_pGameInterface != nullptr && g_pGameInterface->m_pBaseGame != nullptr)
    g_pGameInterface->m_pBaseGame->ResetFrameClock();
  CNetContextCl* pNet = GetNetContext();
  if (cls == EClass::kDisplay) {
    // The display class closes the links but leaves the network context running; the other classes
    // terminate it if it has started.
    if (pNet != nullptr) pNet->CloseAll();
  } else if (pNet != nullptr && pNet->IsStarted()) {
    pNet->Term();
  }
  if (cls == EClass::kFatal) {
    const std::u16string text = LogErrorLine(kFatalMessage, dwCode);
    qvk::CNBaseWnd* pWnd = g_pGameInterface != nullptr ? g_pGameInterface->m_pMainWnd : nullptr;
    // The box blocks until the player dismisses it, so the program is closed only afterwards.
    MessageBoxA(pWnd != nullptr ? pWnd->m_hWnd : nullptr, qvk::NToString(text).c_str(),
                qvk::NToString(u"エラー").c_str(), MB_ICONEXCLAMATION);
    CloseProgram();
  } else if (cls == EClass::kDisplay) {
    LogErrorLine(kDisplayMessage, dwCode);
    // If error mode cannot be entered, the program closes instead.
    if (!pContext->EnterErrorMode(false)) CloseProgram();
  }
}

std::u16string CTaskGameErrorWatch::LogErrorLine(uint32_t nMessage, uint32_t dwCode) {
  const std::u16string format = GetMsgText(nMessage);
  const std::u16string errorText = CGameContextCl::GetErrorMessageText(dwCode);
  const std::u16string text = FormatWString(format.c_str(), errorText.c_str(), static_cast<int>(dwCode));
  if (qvk::CNLogFile* pLog = qvk::NGetGlobalLog()) pLog->PrintfW(u"%s", text.c_str());
  return text;
}

void CTaskGameErrorWatch::CloseProgram() {
  // The confirmation flag is cleared before the close message is posted, so it is already off when
  // the window handles that message.
  if (CZorvAppCl* pApp = GetZorvApp()) pApp->m_bConfirmClose = 0;
  qvk::CNBaseWnd* pWnd = g_pGameInterface != nullptr ? g_pGameInterface->m_pMainWnd : nullptr;
  PostMessageA(pWnd != nullptr ? pWnd->m_hWnd : nullptr, WM_CLOSE, 0, 0);
}
