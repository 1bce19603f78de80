#include "CGWUIManager.h"

#include "CGWBase.h"
#include "CGWChatWndManager.h"
#include "CGWMenu.h"
#include "CGWMessageLog.h"
#include "CGWScreen.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "MsgText.h"

#include <Sys_ExLogFile.h>

#include <new>

namespace {

void LogLine(const char16_t* pszLine) {
  if (qvk::CNLogFile* pLog = qvk::NGetGlobalLog()) pLog->PrintfW(u"%s", pszLine);
}

// The window menu: command, window id, message number of the text.
struct WindowMenuRow {
  uint32_t dwCommand;
  uint32_t dwWindowID;
  uint32_t dwMessage;
};
constexpr WindowMenuRow kWindowMenu[] = {
    {100000, 1, 7200},  {100001, 2, 7201},  {100002, 3, 7202},  {100004, 8, 7205},  {100006, 10, 7206},
    {100007, 12, 7208}, {100008, 13, 7209}, {100009, 14, 7210}, {100014, 20, 7216}, {100016, 25, 7218},
    {100017, 27, 7219}, {100023, 33, 7221}, {100018, 28, 7222}, {100019, 29, 7223}, {100020, 31, 7224},
};
constexpr uint32_t kWindowSubmenuCommand = 32767;

bool IsShown(const CGWBase* pWnd) {
  return (pWnd->GetStyle() & GWS_VISIBLE) && !(pWnd->GetStyle() & GWS_MINIMIZED);
}

}  // namespace

bool CGWUIManager::Init(CGWUISystem* pUI, CAnimCursorManager* pCursor) {
  if (pUI == nullptr) return false;
  if (pUI->GetDesktop() != nullptr) return true;
  auto* desktop = new (std::nothrow) CGWScreen;
  if (desktop == nullptr) return false;
  desktop->InitScreenWindow(pUI, 0, 0, pUI->GetMetric(GWM_SCREEN_W), pUI->GetMetric(GWM_SCREEN_H),
                            GWS_INPUTPASS);
  if (pUI->Init(pCursor, desktop)) return true;
  delete desktop;
  return false;
}

bool CGWUIManager::InitPlayMain() {
  ReleasePlayMain();
  m_nState = 1;
  m_pChatManager = new (std::nothrow) CGWChatWndManager;
  if (m_pChatManager == nullptr) return FailPlayMain(u"___ m_pChatManager() failure...");
  m_pMessageLog = new (std::nothrow) CGWMessageLog;
  if (m_pMessageLog == nullptr) return FailPlayMain(nullptr);
  return true;
}

bool CGWUIManager::FailPlayMain(const char16_t* pszLine) {
  if (pszLine != nullptr) LogLine(pszLine);
  LogLine(u"UIManager::InitPlayMainで例外発生。");
  ReleasePlayMain();
  return false;
}

void CGWUIManager::ReleasePlayMain() {
  if (m_pChatManager != nullptr) m_pChatManager->DestroyWindows();
  delete m_pChatManager;
  m_pChatManager = nullptr;
  delete m_pMessageLog;
  m_pMessageLog = nullptr;
  m_nState = 0;
}

void CGWUIManager::SetMessageLogEnabled(bool bOn) {
  if (m_bMessageLog && !bOn && m_pMessageLog != nullptr) m_pMessageLog->Flush(0);
  m_bMessageLog = bOn;
}

void CGWUIManager::AddChatLine(uint32_t dwChatType, uint32_t dwTypeMask, uint32_t dwFlags, uint32_t dwColor,
                               const char16_t* pszText) {
  if (pszText == nullptr || m_pChatManager == nullptr) return;
  if (m_bMessageLog && m_pMessageLog != nullptr) m_pMessageLog->AddLine(pszText);
  m_pChatManager->AddLine(dwChatType, dwTypeMask, dwFlags, pszText, dwColor);
}

void CGWUIManager::BuildWindowMenu(CGWMenu* pMenu) {
  CGWUISystem* pUI = pMenu != nullptr ? pMenu->GetUISystem() : nullptr;
  CGWMenu windows;
  if (pUI == nullptr || !windows.Create(pUI)) return;
  pMenu->AppendItem(GWMF_SUBMENU, kWindowSubmenuCommand, u"ウィンドウ", 0, 0, windows.GetItemList());
  for (const WindowMenuRow& row : kWindowMenu) {
    const CGWBase* pWnd = pUI->FindTopLevelByCtrlID(row.dwWindowID);
    const std::u16string text = pWnd != nullptr ? GetMsgText(row.dwMessage) : std::u16string();
    if (!text.empty())
      windows.AppendItem(IsShown(pWnd) ? GWMF_CHECKED : 0, row.dwCommand, text.c_str(), 0, 0, nullptr);
  }
}

int CGWUIManager::OnWindowMenuCommand(uint32_t dwCommand, CGWBase* pSender) {
  CGWUISystem* pUI = pSender != nullptr ? pSender->GetUISystem() : nullptr;
  if (pUI == nullptr) return 0;
  for (const WindowMenuRow& row : kWindowMenu) {
    CGWBase* pWnd = row.dwCommand == dwCommand ? pUI->FindTopLevelByCtrlID(row.dwWindowID) : nullptr;
    if (pWnd == nullptr) continue;
    if (IsShown(pWnd)) {
      pWnd->PostNotify(pWnd, 1, 0, 0, 0, nullptr);
    } else {
      pWnd->ShowWindow(GW_SW_NORMAL);
    }
    return 1;
  }
  return 0;
}

void CGWUIManager::SyncFieldView() {
  const CGameContextCl* pContext = GetGameContext();
  if (pContext == nullptr || pContext->m_pUISystem == nullptr || pContext->m_pMyCharaData == nullptr) return;
  const CMyCharaDataCl& own = *pContext->m_pMyCharaData;
  CGWUISystem& ui = *pContext->m_pUISystem;
  ui.SetMetric(GWM_CENTER_X, own.m_nViewX);
  ui.SetMetric(GWM_CENTER_Y, own.m_nViewY);
  ui.SetMetric(GWM_CENTER_W, own.m_nViewWidth);
  ui.SetMetric(GWM_CENTER_H, own.m_nViewHeight);
}
