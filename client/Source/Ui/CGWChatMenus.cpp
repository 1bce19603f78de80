// The chat window's menus (chat mode, whisper names, chat windows), its
// docking and its remembered place while the windows are locked.
#include "CGWChat.h"

#include "CFriendListBaseCl.h"
#include "CFriendListCl.h"
#include "CGWChatWndManager.h"
#include "CGWFriendFrame.h"
#include "CGWMenu.h"
#include "CGWUISystem.h"
#include "CMyCharaDataCl.h"
#include "GsRecvCommon.h"

#include <string>

namespace {

constexpr uint32_t kChecked = 0x8;
constexpr uint32_t kSubmenu = 0x1000;
constexpr uint32_t kTrackFlags = 5;
// Tested in the last argument of a window command; when the bit is set, RunMenuCommand does not
// show the window.
constexpr uint32_t kNoCommand = 0x20;
constexpr int kDockW = 340, kDockH = 170;
constexpr size_t kFriendsPerMenu = 10;

struct t_ModeRow {
  int nMode;
  const char16_t* pszText;
};
constexpr t_ModeRow kModeRows[] = {{CGWChat::kModeSay, u"セイ"},
                                   {CGWChat::kModeParty, u"パーティ"},
                                   {CGWChat::kModeWhisper, u"ウィスパー"},
                                   {CGWChat::kModeShout, u"叫ぶ"},
                                   {CGWChat::kModeCircle, u"サークル"}};

}  // namespace

void CGWChat::FillModeMenu(CGWMenu& menu) const {
  // The mode number doubles as the item id, so RunMenuCommand can hand it straight to SetMode.
  // Modes that are not offered now are left out, and the current one is ticked.
  for (const t_ModeRow& row : kModeRows)
    if (IsModeOffered(row.nMode))
      menu.AppendItem(row.nMode == m_nMode ? kChecked : 0, static_cast<uint32_t>(row.nMode), row.pszText, 0,
                      0, nullptr);
}

// Friends 20..29, 10..19 and 0..9 in submenus, then the whisper names, newest first.
void CGWChat::FillWhisperMenu(CGWMenu& menu, CGWMenu (&friends)[3]) const {
  const CFriendListCl* pLists = GetOwnFriendList();
  const CFriendListBaseCl* pFriends = pLists != nullptr ? pLists->GetList(CFriendListCl::kFriends) : nullptr;
  const size_t uFriends = pFriends != nullptr ? pFriends->Count() : 0;
  static constexpr const char16_t* kTitles[] = {u"フレンド1", u"フレンド2", u"フレンド3"};
  // The caller supplies the three submenus, so they outlast this call.
  for (int nSub = 2; nSub >= 0; --nSub) {
    const size_t uFirst = kFriendsPerMenu * static_cast<size_t>(nSub);
    // The second and third submenus appear only when a friend falls in them: 20 friends fill two
    // submenus, and the 21st opens the third. The first is always added, with a placeholder entry
    // when there are no friends.
    if (nSub > 0 && uFriends <= uFirst) continue;
    for (size_t i = uFirst; i < uFriends && i < uFirst + kFriendsPerMenu; ++i)
      friends[nSub].AppendItem(0, kCmdFriendBase + static_cast<uint32_t>(i),
                               pFriends->At(static_cast<int>(i))->m_Name.c_str(), 0, 0, nullptr);
    if (uFriends == 0) friends[nSub].AppendItem(0, kCmdNoFriend, u"なし", 0, 0, nullptr);
    menu.AppendItem(kSubmenu, 0, kTitles[nSub], 0, 0, friends[nSub].GetItemList());
  }
  const size_t uNames = m_pManager != nullptr ? m_pManager->GetWhisperCount() : 0;
  for (size_t i = 0; i < uNames; ++i)
    menu.AppendItem(0, kCmdWhisperBase + static_cast<uint32_t>(i), m_pManager->GetWhisperName(i), 0, 0,
                    nullptr);
}

// Opens the menu at the top left corner of pAt, which must not be null. The chat window is passed
// along with it.
void CGWChat::TrackMenu(CGWMenu& menu, CGWBase* pAt) {
  CGWUISystem* pUI = GetUISystem();
  if (pUI == nullptr) return;
  RECT rc;
  pAt->GetWindowRect(&rc);
  if (CGWPopupMenu* pPopup = pUI->CreateContextPopup())
    pUI->TrackPopupMenu(pPopup, &menu, kTrackFlags, rc.left, rc.top, 0, this);
}

// Sorts the id by range; the tests rely on the bases rising from window to whisper to friend to
// kCmdNoFriend. The placeholder's own id lies just past the friend range and so does nothing.
void CGWChat::RunMenuCommand(uint32_t dwId, uintptr_t c) {
  if (dwId >= kModeSay && dwId <= kModeCircle) return SetMode(static_cast<int>(dwId));
  if (dwId >= kCmdWindowBase && dwId < kCmdWhisperBase) {
    if ((c & kNoCommand) == 0 && m_pManager != nullptr)
      m_pManager->ShowWindow(static_cast<int>(dwId - kCmdWindowBase), true, false);
    return;
  }
  if (dwId >= kCmdWhisperBase && dwId < kCmdFriendBase) {
    const char16_t* pszName =
        m_pManager != nullptr ? m_pManager->GetWhisperName(dwId - kCmdWhisperBase) : nullptr;
    // A name choice only fills in the name box; it does not change the mode.
    if (pszName != nullptr) m_NameInput.SetEditText(pszName);
    return;
  }
  if (dwId >= kCmdFriendBase && dwId < kCmdNoFriend) {
    const CFriendListCl* pLists = GetOwnFriendList();
    const CFriendListBaseCl* pFriends =
        pLists != nullptr ? pLists->GetList(CFriendListCl::kFriends) : nullptr;
    const size_t i = dwId - kCmdFriendBase;
    // The index is checked against the list as it is now, which may have become shorter since the
    // menu was filled.
    if (pFriends != nullptr && i < pFriends->Count())
      m_NameInput.SetEditText(pFriends->At(static_cast<int>(i))->m_Name.c_str());
  }
}

int CGWChat::OnNcContextMenu(uint32_t, int x, int y) {
  if (GsOwnCharaData() == nullptr) return GW_RESULT_FAIL;
  // The base passed here puts the choices in the window range of RunMenuCommand.
  if (m_pManager != nullptr) m_pManager->TrackWindowMenu(this, x, y, kCmdWindowBase);
  return GW_RESULT_HANDLED;
}

void CGWChat::Dock() {
  const CMyCharaDataCl* pOwn = GsOwnCharaData();
  if (pOwn == nullptr) return;
  // Puts the window in the bottom right corner of the view. For a view at 0,0 of 1024 by 768 that
  // is 684,598.
  SetWindowPos(pOwn->m_nViewX + pOwn->m_nViewWidth - kDockW, pOwn->m_nViewY + pOwn->m_nViewHeight - kDockH,
               kDockW, kDockH, 0);
}

void CGWChat::SaveRect() {
  GetWindowRect(&m_rcSaved);
  // Visibility is kept with the place, so a window that was hidden when saved comes back hidden.
  m_bSavedVisible = (GetStyle() & GWS_VISIBLE) != 0;
}

void CGWChat::RestoreRect() {
  // Uses what SaveRect stored last, so SaveRect has to run first. The rectangle holds edges, hence
  // the subtractions for width and height.
  SetWindowPos(m_rcSaved.left, m_rcSaved.top, m_rcSaved.right - m_rcSaved.left,
               m_rcSaved.bottom - m_rcSaved.top, 0);
  ShowWindow(m_bSavedVisible ? 0x101 : 0);
}
