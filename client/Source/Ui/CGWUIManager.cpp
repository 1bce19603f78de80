/*
 * Builds and tears down the play screen's windows and their companion objects. Init binds the UI
 * system; InitPlayMain then walks the window table, where MakeWindow fills one slot and
 * MakeBetween adds what belongs right after that row. A failing step throws, and the catch block
 * hands the half-built state to ReleasePlayMain, which copes with null members. Teardown takes two
 * passes in fixed orders: the table's windows are destroyed before the first of them is deleted.
 * Shutdown runs that teardown and then terminates the UI system.
 */
#include "CGWUIManager.h"

#include "CGWBase.h"
#include "CGWChatWndManager.h"
#include "CGWDesktop.h"
#include "CGWMessageLog.h"
#include "CGWUISystem.h"
#include "CGWWndPosData.h"
#include "CGameContextCl.h"
#include "CInfoIconList.h"
#include "CUIToggleMan.h"
#include "MsgText.h"

#include <Sys_ExLogFile.h>

#include <new>

namespace {

void LogLine(const char16_t* pszLine) {
  // The text goes in as an argument, so a percent sign in it is not read as a format; without a
  // global log the line is dropped.
  if (qvk::CNLogFile* pLog = qvk::NGetGlobalLog()) pLog->PrintfW(u"%s", pszLine);
}

// What InitPlayMain throws after a failing step's line.
constexpr int kBuildFailed = -1;

constexpr uint32_t kTestMenuFlags = 0x408;
constexpr uint32_t kTestMenuCommand = 10000;

// Destruction and deletion orders of the window slots.
constexpr uint32_t kDestroyOrder[] = {76, 75, 74, 72, 62, 61, 60, 55, 56, 58, 65, 67, 50, 49, 69, 63,
                                      32, 31, 29, 28, 27, 26, 25, 24, 22, 21, 20, 19, 18, 16, 15, 14};
constexpr uint32_t kDestroyOrderAfterMenu[] = {11, 12, 13, 10, 9, 8, 7, 6, 4, 5, 2, 52, 51, 17};
constexpr uint32_t kDeleteOrder[] = {65, 76, 75, 74, 72, 62, 61, 60, 55, 56, 58, 67, 50, 49, 69, 32,
                                     31, 29, 28, 27, 26, 25, 24, 22, 21, 20, 19, 18, 16, 15, 14, 11,
                                     63, 12, 13, 10, 9,  8,  7,  6,  4,  5,  2,  52, 51, 17};
// Only the counts are compared: 46 ids here, 32 plus 14 in the destruction lists. A repeated id
// that hides a forgotten one passes, so a new window has to be entered in both orders by hand.
static_assert(sizeof kDeleteOrder / sizeof kDeleteOrder[0] == kPlayWindowCount);
static_assert(sizeof kDestroyOrder / sizeof kDestroyOrder[0] +
                  sizeof kDestroyOrderAfterMenu / sizeof kDestroyOrderAfterMenu[0] ==
              kPlayWindowCount);

template <typename T>
void DeleteMember(T*& p) {
  delete p;
  // Nulling the pointer lets the release run again, since deleting null does nothing.
  p = nullptr;
}

// The status bar, both shortcut bars, the system menu and the guide
// character keep the plain look; every other window draws the frame
// background of the UI image list behind its controls.
bool TakesFrameBackground(uint32_t dwId) {
  switch (dwId) {
    case kWndStatusBar:
    case kWndScut:
    case kWndBtlScut:
    case kWndSysMenu:
    case kWndVimmick:
      return false;
    default:
      return true;
  }
}

// The window's frame-skin variant, which its owner sets after creating it.
struct FrameLook : CGWBase {
  // Naming the member through a derived struct yields a pointer to a member of the base that
  // declares it, so it applies to windows that are no FrameLook.
  static void Set(CGWBase* pWnd, int nLook) { pWnd->*(&FrameLook::m_nFrameLook) = nLook; }
};

}  // namespace

bool CGWUIManager::Init(CGWUISystem* pUI, CAnimCursorManager* pCursor) {
  if (pUI == nullptr) return false;
  // A UI system that already has a desktop skips this branch, and pCursor then goes unused.
  if (pUI->GetDesktop() == nullptr) {
    auto* pDesktop = new (std::nothrow) CGWDesktop;
    if (pDesktop == nullptr) return false;
    pDesktop->InitScreenWindow(pUI, 0, 0, pUI->GetMetric(GWM_SCREEN_W), pUI->GetMetric(GWM_SCREEN_H),
                               GWS_INPUTPASS);
    if (!pUI->Init(pCursor, pDesktop)) {
      delete pDesktop;
      return false;
    }
  }
  m_pUISystem = pUI;
  return true;
}

CGWBase* CGWUIManager::FindWindow(uint32_t dwWindowId) const {
  return m_pUISystem != nullptr ? m_pUISystem->FindTopLevelByCtrlID(dwWindowId) : nullptr;
}

CGWBase* CGWUIManager::GetPlayWindow(uint32_t dwWindowId) const {
  // A negative index means the id has no table slot.
  const int index = PlayWindowIndex(dwWindowId);
  return index >= 0 ? m_apWindow[index] : nullptr;
}

bool CGWUIManager::InitPlayMain() {
  // Releasing first keeps a second call from overwriting pointers that still own objects.
  ReleasePlayMain();
  try {
    m_nState = 1;
    m_bMiniMapShown = true;
    m_nMiniMapSaved = -1;
    m_bMiniMapSavedMin = false;
    m_uMenuActorId = 0;
    m_uOwnCharaId = 0;
    m_nStatusInfoType = 0;
    m_pMessageLog = new (std::nothrow) CGWMessageLog;
    m_bMessageLog = false;
    m_pCUIToggleMan = new (std::nothrow) CUIToggleMan(m_pUISystem);
    if (m_pCUIToggleMan == nullptr) {
      LogLine(u"___ m_pCUIToggleMan() failure...");
      throw kBuildFailed;
    }
    // Has to exist before the loop, because MakeWindow and MakeBetween register window positions
    // through it.
    m_pWndPosData = new (std::nothrow) CGWWndPosData(m_pUISystem, std::string());
    if (m_pWndPosData == nullptr) {
      LogLine(u"___ m_pWndPosData() failure...");
      throw kBuildFailed;
    }
    // Without a UI system there is nothing to make windows on: the play
    // screen's data and managers exist, its windows do not.
    for (size_t i = 0; i < kPlayWindowCount; ++i) {
      if (m_pUISystem != nullptr && !MakeWindow(i)) throw kBuildFailed;
      // Runs without a UI system too: the chat manager and the notice list are still made, only
      // the window menu and the chat windows are left out.
      if (!MakeBetween(PlayWindowRows(nullptr)[i].m_dwId)) throw kBuildFailed;
    }
    return true;
  } catch (...) {
    LogLine(u"UIManager::InitPlayMainで例外発生。");
    ReleasePlayMain();
    return false;
  }
}

bool CGWUIManager::MakeWindow(size_t nIndex) {
  const t_PlayWindowRow& row = PlayWindowRows(nullptr)[nIndex];
  CGWBase* pWnd = row.m_pfnNew();
  const bool bMade = pWnd != nullptr && (row.m_pfnCreate != nullptr
                                             ? row.m_pfnCreate(pWnd, m_pUISystem, row)
                                             : pWnd->Create(m_pUISystem, row.m_pszCaption, row.m_nX, row.m_nY,
                                                            row.m_nWidth, row.m_nHeight, row.m_dwStyle, 0,
                                                            nullptr, nullptr, row.m_dwId, 0, 0));
  // Stored before the result is checked, so that after a failure ReleasePlayMain finds the object
  // and deletes it. During its own creation the window is not yet reachable through GetPlayWindow.
  m_apWindow[nIndex] = pWnd;
  if (!bMade) {
    if (row.m_pszFailLine != nullptr) LogLine(row.m_pszFailLine);
    return false;
  }
  if (row.m_dwCaptionMsg != 0) pWnd->SetText(GetMsgText(row.m_dwCaptionMsg).c_str());
  if (TakesFrameBackground(row.m_dwId)) FrameLook::Set(pWnd, 1);
  if (row.m_dwId == kWndStatusBox || row.m_dwId == kWndStatusBar) pWnd->EnableUpdate(true);
  if (row.m_dwId == kWndStatusBar) {
    // Both displays exist now: the box shows, and the bar's place is saved first.
    SetStatusInfoType(0);
    m_pWndPosData->Register(kWndStatusBar, row.m_dwRegister, true);
    // The box is registered with the flags of the bar's row; its own row registers nothing, which
    // is why the next branch excludes it.
    m_pWndPosData->Register(kWndStatusBox, row.m_dwRegister, true);
  } else if (row.m_dwRegister != 0 && row.m_dwId != kWndStatusBox) {
    m_pWndPosData->Register(row.m_dwId, row.m_dwRegister, true);
  }
  return true;
}

// Each step hangs on the id of the row just handled, so moving that row in the table moves its
// step as well. Other ids answer true.
bool CGWUIManager::MakeBetween(uint32_t dwAfterId) {
  if (dwAfterId == kWndReturnHome && m_pUISystem != nullptr) {
    m_WindowMenu.emplace();
    if (!m_WindowMenu->Create(m_pUISystem)) {
      LogLine(u"___ CreateMenu() failure...");
      return false;
    }
    m_WindowMenu->AppendItem(kTestMenuFlags, kTestMenuCommand, u"Test", 0, 0, nullptr);
  } else if (dwAfterId == kWndPartyRanks) {
    m_pChatManager = new (std::nothrow) CGWChatWndManager;
    if (m_pChatManager == nullptr) {
      LogLine(u"___ m_pChatManager() failure...");
      return false;
    }
    if (m_pUISystem != nullptr && !m_pChatManager->CreateWindows(m_pUISystem)) {
      LogLine(u"___ CGWChat() failure...");
      return false;
    }
    for (uint32_t dwId = kWndChat1; dwId < kWndChat1 + static_cast<uint32_t>(CGWChatWndManager::kWindows); ++dwId)
      m_pWndPosData->Register(dwId, kWndPosPosition | kWndPosSize | kWndPosVisibility, true);
    // The face chat lives with the chat windows' manager.
    m_BattleStatus.Reset();
  } else if (dwAfterId == kWndRefine) {
    m_pInfoIconMan = new (std::nothrow) CInfoIconList;
    if (m_pInfoIconMan == nullptr) {
      LogLine(u"m_pInfoIconMan() failure...");
      return false;
    }
    m_pInfoIconMan->Init();
  }
  return true;
}

void CGWUIManager::ReleasePlayMain() {
  m_nState = 0;
  if (m_pUISystem != nullptr) {
    m_pUISystem->ClosePopupMenu();
    m_pUISystem->HideToolTip();
  }
  // The panels, toggle list and notices are emptied while the windows still exist; DeleteWindows
  // deletes the two list objects later.
  m_BattleStatus.DestroyAll();
  if (m_pCUIToggleMan != nullptr) m_pCUIToggleMan->Clear();
  if (m_pInfoIconMan != nullptr) m_pInfoIconMan->Clear();
  if (m_pUISystem != nullptr) {
    ShowCarryRequestBox(false, nullptr);
    ShowTitleGiftBox(false, nullptr, nullptr);
  }
  // No object is deleted until the destroy pass is over, so a window being destroyed still finds
  // the other slots filled.
  DestroyWindows();
  DeleteWindows();
  m_bMessageLog = false;
  m_uMenuActorId = 0;
  m_uMenuActorValue = 0;
  m_bMiniMapShown = true;
  m_nMiniMapSaved = -1;
  if (m_pUISystem != nullptr) m_pUISystem->ReleaseUIImages();
}

void CGWUIManager::DestroyWindows() {
  auto destroy = [this](uint32_t dwId) {
    CGWBase* pWnd = GetPlayWindow(dwId);
    if (CGWBase::IsCreated(pWnd)) pWnd->DestroyWindow();
  };
  for (uint32_t dwId : kDestroyOrder) destroy(dwId);
  // The window menu goes between windows 14 and 11, which is why the destruction order is split
  // into two lists.
  m_WindowMenu.reset();
  for (uint32_t dwId : kDestroyOrderAfterMenu) destroy(dwId);
}

void CGWUIManager::DeleteWindows() {
  // Unlike the destruction order, 65 goes first and 63 waits until after 11. The index is used
  // directly, so each id listed must have a table slot.
  for (uint32_t dwId : kDeleteOrder) {
    const int index = PlayWindowIndex(dwId);
    DeleteMember(m_apWindow[index]);
    if (dwId == kWndGuildMenu) DeleteMember(m_pInfoIconMan);
    if (dwId == kWndRefine && m_pChatManager != nullptr) {
      // The companions go between the synthesis window and the chat rooms'.
      m_pChatManager->DestroyWindows();
      DeleteMember(m_pChatManager);
    }
  }
  DeleteMember(m_pWndPosData);
  DeleteMember(m_pCUIToggleMan);
  DeleteMember(m_pMessageLog);
}

void CGWUIManager::Shutdown() {
  // InitPlayMain can make data and managers without a UI system, so they are released here too.
  // The destructor's call after an earlier Shutdown also ends here, with nothing left to delete.
  if (m_pUISystem == nullptr) {
    ReleasePlayMain();
    return;
  }
  ReleasePlayMain();
  m_nState = 0;
  m_pUISystem->ReleaseUIImages();
  // Term has to follow ReleasePlayMain, which still uses the UI system to close popups and boxes.
  m_pUISystem->Term();
  m_pUISystem = nullptr;
}

void CGWUIManager::ClosePopupsAndFlushLog() {
  if (m_pUISystem != nullptr) m_pUISystem->ClosePopupMenu();
  // ReleasePlayMain deletes the log and clears the flag, so a flush wanted from here has to come
  // before it.
  if (m_bMessageLog && m_pMessageLog != nullptr) m_pMessageLog->Flush(0);
}
