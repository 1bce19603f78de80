// The window menu of the layout frames and the boxes the UI manager opens
// on the desktop.
#include "CGWBase.h"
#include "CGWModelessMsgBox.h"
#include "CGWMiniMap.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "MsgText.h"

#include <new>
#include <string>

namespace {

// The window menu: command, window id, message number of the text.
struct WindowMenuRow {
  uint32_t dwCommand;
  uint32_t dwWindowID;
  uint32_t dwMessage;
};
// Entries appear in this order, not by command number: 100023 stands between 100017 and 100018.
constexpr WindowMenuRow kWindowMenu[] = {
    {100000, 1, 7200},  {100001, 2, 7201},  {100002, 3, 7202},  {100004, 8, 7205},  {100006, 10, 7206},
    {100007, 12, 7208}, {100008, 13, 7209}, {100009, 14, 7210}, {100014, 20, 7216}, {100016, 25, 7218},
    {100017, 27, 7219}, {100023, 33, 7221}, {100018, 28, 7222}, {100019, 29, 7223}, {100020, 31, 7224},
};
// This number has no row in the table, so OnWindowMenuCommand answers false for it.
constexpr uint32_t kWindowSubmenuCommand = 32767;
constexpr uint32_t kBoxYesNo = 4;

// A minimised window counts as not shown, so its menu entry is unchecked and choosing it brings
// the window back. The pointer must not be null.
bool IsShown(const CGWBase* pWnd) {
  return (pWnd->GetStyle() & GWS_VISIBLE) && !(pWnd->GetStyle() & GWS_MINIMIZED);
}

void PostClose(CGWBase* pWnd) {
  pWnd->PostNotify(pWnd, 1, 0, 0, 0, nullptr);
}

// Building a string from a null pointer is undefined, so null becomes an empty string before the
// texts are joined.
std::u16string Safe(const char16_t* psz) {
  return psz != nullptr ? psz : u"";
}

}  // namespace

void CGWUIManager::BuildWindowMenu(CGWMenu* pMenu) {
  CGWMenu windows;
  if (pMenu == nullptr || m_pUISystem == nullptr || !windows.Create(m_pUISystem)) return;
  pMenu->AppendItem(GWMF_SUBMENU, kWindowSubmenuCommand, u"ウィンドウ", 0, 0, windows.GetItemList());
  for (const WindowMenuRow& row : kWindowMenu) {
    const CGWBase* pWnd = FindWindow(row.dwWindowID);
    // A window that does not exist gets an empty text and so no entry.
    const std::u16string text = pWnd != nullptr ? GetMsgText(row.dwMessage) : std::u16string();
    if (!text.empty())
      windows.AppendItem(IsShown(pWnd) ? GWMF_CHECKED : 0, row.dwCommand, text.c_str(), 0, 0, nullptr);
  }
}

// Works as a toggle: command 100004 posts a close to window 8 if it is shown and otherwise shows
// it. False means the command has no row or its window does not exist.
bool CGWUIManager::OnWindowMenuCommand(uint32_t dwCommand, uint32_t /*dwUnused*/) {
  for (const WindowMenuRow& row : kWindowMenu) {
    CGWBase* pWnd = row.dwCommand == dwCommand ? FindWindow(row.dwWindowID) : nullptr;
    if (pWnd == nullptr) continue;
    if (IsShown(pWnd)) {
      PostClose(pWnd);
    } else {
      pWnd->ShowWindow(GW_SW_NORMAL);
      // The mini map also gets its mode set, but only when it is being shown, not when it closes.
      if (row.dwWindowID == kWndMiniMap) static_cast<CGWMiniMap*>(pWnd)->SetMode(1);
    }
    return true;
  }
  return false;
}

bool CGWUIManager::OpenBox(uint32_t dwId, const char16_t* pszCaption, const std::u16string& text,
                           uint64_t qwUser) {
  // One box per id: while it exists, a second request returns false and the first keeps its text
  // and tag.
  if (m_pUISystem == nullptr || FindWindow(dwId) != nullptr) return false;
  auto* pBox = new (std::nothrow) CGWModelessMsgBox;
  if (pBox == nullptr) return false;
  pBox->SetButton(0, u"はい", 1);
  pBox->SetButton(1, u"いいえ", 2);
  pBox->m_qwUserTag = qwUser;
  CGWBase* pDesktop = m_pUISystem->GetDesktop();
  if (pBox->Create(m_pUISystem, dwId, pszCaption, text.c_str(), 0, pDesktop, pDesktop, 0)) return true;
  // Only a box whose Create failed is deleted here; after success this method no longer touches
  // it.
  delete pBox;
  return false;
}

void CGWUIManager::CloseBox(uint32_t dwId) {
  if (CGWBase* pBox = FindWindow(dwId)) PostClose(pBox);
}

// The logout window and the quit box replace each other. The result tells whether the wanted one
// exists, so asking for a quit box that is already open also returns true.
bool CGWUIManager::ShowExitPrompt(bool bLogoutWindow) {
  if (m_pUISystem == nullptr) return false;
  CGWBase* pLogout = FindWindow(kWndLogout);
  if (bLogoutWindow) {
    if (CGWBase* pBox = FindWindow(kWndQuitBox)) pBox->DestroyWindow();
    // The sound plays only when the window really comes up, not on a repeated request.
    if (pLogout != nullptr && !IsShown(pLogout)) {
      m_pUISystem->PlayUISound6();
      pLogout->ShowWindow(GW_SW_NORMAL);
    }
    return pLogout != nullptr;
  }
  // Only the visible style is tested, unlike IsShown, so a minimised logout window is hidden too.
  if (pLogout != nullptr && (pLogout->GetStyle() & GWS_VISIBLE)) pLogout->ShowWindow(GW_SW_HIDE);
  if (FindWindow(kWndQuitBox) != nullptr) return true;
  auto* pBox = new (std::nothrow) CGWModelessMsgBox;
  if (pBox == nullptr) return false;
  if (!pBox->Create(m_pUISystem, kWndQuitBox, u"『ゾルヴィア』終了確認",
                    u"『ゾルヴィア』を終了します。\nよろしいですか？", kBoxYesNo, nullptr, nullptr, 0)) {
    delete pBox;
    return false;
  }
  return true;
}

bool CGWUIManager::ShowCarryRequestBox(bool bShow, const char16_t* pszName) {
  // Hiding returns true even if no box was open.
  if (!bShow) {
    CloseBox(kWndCarryBox);
    return true;
  }
  return OpenBox(kWndCarryBox, u"おんぶ確認",
                 Safe(pszName) + u"さんがあなたをおんぶしようとしています。\nよろしいですか？", 0);
}

bool CGWUIManager::ShowTitleGiftBox(bool bShow, const char16_t* pszGiver, const char16_t* pszTitle) {
  if (!bShow) {
    CloseBox(kWndTitleGiftBox);
    return true;
  }
  return OpenBox(kWndTitleGiftBox, u"ユーザー称号受領確認",
                 Safe(pszGiver) + u"さんが、\n「" + Safe(pszTitle) +
                     u"」\nの称号をあなたに与えようとしています。\nよろしいですか？",
                 0);
}

bool CGWUIManager::ShowInvitationBox(bool bShow, int32_t nRequest, const char16_t* pszCaption,
                                     const char16_t* pszText) {
  // The request value travels sign-extended in the box's 64-bit field.
  const auto qwTag = static_cast<uint64_t>(static_cast<int64_t>(nRequest));
  if (!bShow) {
    // Only the box of that invitation: closing answers it, so another's
    // box must stay.
    const auto* pBox = dynamic_cast<const CGWModelessMsgBox*>(FindWindow(kWndInvitationBox));
    // The tag is compared in its widened form: request -1 matches 0xFFFFFFFFFFFFFFFF, the value
    // OpenBox stored.
    if (pBox != nullptr && pBox->m_qwUserTag == qwTag) CloseBox(kWndInvitationBox);
    return true;
  }
  return OpenBox(kWndInvitationBox, Safe(pszCaption).c_str(), Safe(pszText), qwTag);
}

bool CGWUIManager::IsInvitationBoxOpen() const {
  // Existence counts, not visibility, which is the same test OpenBox uses to refuse a second box.
  return FindWindow(kWndInvitationBox) != nullptr;
}
