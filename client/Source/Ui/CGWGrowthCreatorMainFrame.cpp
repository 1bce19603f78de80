#include "CGWGrowthCreatorMainFrame.h"

#include "CGWIconViewCtrl.h"
#include "CGWUISystem.h"
#include "ItemWindowCommon.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGameContextCl.h"
#include "CUIRequestCl.h"
#include "FormatWString.h"
#include "Growth/GrowthMessages.h"
#include "MsgText.h"
#include "SysMsgOutput.h"

using namespace itemwnd;

namespace {

constexpr int kChatSystem = 14;
constexpr uint32_t kColorId = 4;

struct t_ModeLook {
  uint32_t dwTitle;
  const char16_t* pszCaption;
  uint32_t dwAction;
  int nHeight;
};

// Title message, caption, action message and height; 0 keeps the current one.
t_ModeLook LookOf(int nMode) {
  switch (nMode) {
    case kGrowthCopy:
      return {9920, u"グロウクリエイタ: 複製", 9921, 370};
    case kGrowthUpgrade:
      return {9923, u"グロウクリエイタ: アップグレード", 9924, 260};
    case kGrowthRepair:
      return {9926, u"グロウクリエイタ: 修理", 9947, 290};
    default:
      return {0, u"グロウクリエイタ: 説明", 0, 0};
  }
}

bool KnownActor(uint64_t qwId) {
  CGameContextCl* game = GetGameContext();
  return game != nullptr && game->m_pActorManager != nullptr && game->m_pActorManager->Find(qwId) != nullptr;
}

}  // namespace

int CGWGrowthCreatorMainFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWBaseFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  RECT rc;
  GetClientRect(&rc);
  const int W = rc.right - rc.left, H = rc.bottom - rc.top;
  CGWUISystem* ui = GetUISystem();
  bool ok = m_Title.Create(ui, u"アイテムの選択", 8, 0, 192, 22, 0x10000024, 0x60000, this, this, 0, 0, 0);
  ok = ok && m_List.Create(ui, nullptr, 9, 22, 190, 163, 0x8000024, 0, this, this, kListId, 0, 0);
  ok = ok && m_CountText.Create(ui, nullptr, 8, 193, W - 16, 20, 0x10000024, 0x40200, this, this, 0, 0, 0);
  ok = ok && m_PromiseEdit.Create(ui, u"", 8, 241, W - 16, 20, 0x100024, 0xC00000, this, this, 0, 0, 0);
  ok = ok && m_Action.Create(ui, nullptr, 16, H - 24, 80, 24, 0x24, 0, this, this, kActionId, 0, 0);
  ok = ok && m_Close.Create(ui, GetMsgText(9915).c_str(), W - 60, H - 24, 52, 24, 0x24, 0, this, this, kCloseId, 0, 0);
  ok = ok && m_Menu.Create(ui, GetMsgText(9916).c_str(), 400, 300, 156, 178, 0x104188, 0, nullptr, this, kMenuId, 0, 0);
  if (!ok) return GW_RESULT_FAIL;
  m_PromiseEdit.SetTextColor(kTextColor);
  m_Menu.ShowWindow(GW_SW_HIDE);
  SetCopyCount(1);
  return GW_RESULT_HANDLED;
}

int CGWGrowthCreatorMainFrame::OnDestroy() {
  m_Menu.DestroyWindow();
  return CGWLayoutFrame::OnDestroy();
}

int CGWGrowthCreatorMainFrame::OnClose() {
  CancelCheck();
  CUIRequestCl* request = UIRequest();
  if (m_qwNpcId != 0 && request != nullptr) request->SendGrowthClose(uint32_t(m_qwNpcId), uint32_t(m_qwNpcId >> 32));
  // The window stays until the server ends the visit.
  return GW_RESULT_HANDLED;
}

int CGWGrowthCreatorMainFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWBN_CLICKED && a >= CGWGrowthDialog::kFirstChoice && a < CGWGrowthDialog::kFirstChoice + 4) {
    SetMode(int(a - CGWGrowthDialog::kFirstChoice) + 1);
    return GW_RESULT_HANDLED;
  }
  if (code == GWBN_CLICKED && sender == &m_Action) return OpenCheck(), GW_RESULT_HANDLED;
  if (code == GWBN_CLICKED && sender == &m_Close) {
    if (!RequestBusy()) OnClose();
    return GW_RESULT_HANDLED;
  }
  if (sender == &m_List) {
    if (code == GWIVN_DROP && RequestBusy()) return GW_RESULT_FAIL;
    if (code == GWIVN_DROP && b != 1) return GW_RESULT_HANDLED;
    if (code == GWIVN_PRESS) {
      SelectRow(m_List.GetSelectedIndex());
      return GW_RESULT_HANDLED;
    }
  }
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}

bool CGWGrowthCreatorMainFrame::RecvOpen(const uint8_t* pMsg, size_t uSize) {
  t_GrowthOpenHead head;
  const CActorCl* own = OwnActor();
  if (!ReadGrowthOpenHead(pMsg, uSize, head) || own == nullptr || own->m_qwUid != head.m_qwPlayerId ||
      !KnownActor(head.m_qwNpcId))
    return false;
  SetText(u"グロウクリエイタ");
  m_qwNpcId = head.m_qwNpcId;
  m_List.DeleteAllItems();
  m_Rows.clear();
  m_nSelected = -1;
  // Records are appended to those of the visit; only the end of the visit empties them.
  return ReadGrowthItems(pMsg, uSize, m_Items);
}

void CGWGrowthCreatorMainFrame::ShowMenu() {
  PlaySound(GetUISystem(), 6);
  m_nMode = kGrowthMenu;
  m_Menu.ShowWindow(GW_SW_NORMAL);
}

void CGWGrowthCreatorMainFrame::SetMode(int nMode) {
  m_nMode = nMode;
  m_Menu.ShowWindow(GW_SW_HIDE);
  const bool copy = nMode == kGrowthCopy;
  m_CountText.ShowWindow(copy ? GW_SW_NORMAL : GW_SW_HIDE);
  m_PromiseEdit.ShowWindow(copy ? GW_SW_NORMAL : GW_SW_HIDE);
  if (copy) SetCopyCount(1);
  const t_ModeLook look = LookOf(nMode);
  if (look.dwTitle != 0) m_Title.SetText(GetMsgText(look.dwTitle).c_str());
  SetText(look.pszCaption);
  m_Action.SetText(look.dwAction != 0 ? GetMsgText(look.dwAction).c_str() : u"説明を見てみる");
  if (look.nHeight != 0) {
    RECT rc;
    GetWindowRect(&rc);
    SetWindowPos(0, 0, rc.right - rc.left, look.nHeight, GW_SWP_NOMOVE);
  }
  ShowWindow(GW_SW_NORMAL);
  UpdateItemList();
}

void CGWGrowthCreatorMainFrame::UpdateItemList() {
  m_List.DeleteAllItems();
  m_Rows.clear();
  m_nSelected = -1;
  for (const t_GrowthItem& item : m_Items) {
    // The last record decides, as every record sets it.
    if (m_nMode == kGrowthCopy) m_PromiseEdit.EnableWindow(item.m_Promise.empty());
    if (!GrowthModeAccepts(m_nMode, item)) continue;
    m_List.AddItem(-1, 1, item.m_pItem->Base().m_dwIconIndex, 0, item.m_pItem->DisplayName().c_str(), 0,
                   int(GrowthModePrice(m_nMode, item)), reinterpret_cast<uintptr_t>(&item), 0);
    m_Rows.push_back(&item);
  }
  if (m_nMode != kGrowthCopy) m_PromiseEdit.EnableWindow(false);
}

void CGWGrowthCreatorMainFrame::SelectRow(int nRow) {
  if (nRow < 0 || size_t(nRow) >= m_Rows.size()) return;
  PlaySound(GetUISystem(), 4);
  m_nSelected = nRow;
  m_List.SetSelectedIndex(nRow);
  SetPromise(m_Rows[size_t(nRow)]->m_Promise);
  SetCopyCount(1);
}

void CGWGrowthCreatorMainFrame::SetCopyCount(int nCount) {
  if (nCount <= 0) return;
  m_nCopyCount = nCount;
  m_CountText.SetTextAndColor(FormatWString(GetMsgText(9927).c_str(), nCount).c_str(), kTextColor);
}

void CGWGrowthCreatorMainFrame::SetPromise(const std::u16string& promise) {
  m_PromiseEdit.SetEditText(promise.c_str());
}

int CGWGrowthCreatorMainFrame::OpenCheck() {
  if (RequestBusy()) return -1;
  if (m_Rows.empty()) return -3;
  PlaySound(GetUISystem(), 1);
  if (m_nSelected < 0 || size_t(m_nSelected) >= m_Rows.size()) return -5;
  m_Check.m_pItem = m_Rows[size_t(m_nSelected)];
  m_Check.m_nCount = m_nMode == kGrowthCopy ? m_nCopyCount : 1;
  m_Check.m_Promise = static_cast<const CGWTextEditBox&>(m_PromiseEdit).GetText();
  return 0;
}

bool CGWGrowthCreatorMainFrame::ConfirmCheck() {
  CUIRequestCl* request = UIRequest();
  if (m_Check.m_pItem == nullptr || request == nullptr) return false;
  const uint32_t values[4] = {uint32_t(m_qwNpcId), uint32_t(m_qwNpcId >> 32), uint32_t(m_nMode), 0xFFFFFFFFu};
  const uint32_t* key = m_Check.m_pItem->m_pItem->Key().m_adwWords;
  const uint32_t record[5] = {key[0], key[1], key[2], key[3], uint32_t(m_Check.m_nCount)};
  const bool sent = request->SendGrowthCheck(values, m_Check.m_Promise, record);
  CancelCheck();
  return sent;
}

void CGWGrowthCreatorMainFrame::ResetVisit() {
  m_qwNpcId = 0;
  m_List.DeleteAllItems();
  m_Rows.clear();
  m_nSelected = -1;
  m_Items.clear();
  m_nMode = kGrowthClosed;
  CancelCheck();
}

bool CGWGrowthCreatorMainFrame::RecvCloseAsk() {
  if (IsWindowVisible(false)) PlaySound(GetUISystem(), 7);
  ResetVisit();
  m_Menu.ShowWindow(GW_SW_HIDE);
  ShowWindow(GW_SW_HIDE);
  return true;
}

void CGWGrowthCreatorMainFrame::RecvResult(const uint8_t* pMsg, size_t uSize) {
  bool success = false;
  if (!ReadGrowthResult(pMsg, uSize, success)) return;
  PutSysMsgF(kChatSystem, kColorId, u"%s",
             success ? u"グロウクリエイタで完了しました。" : u"グロウクリエイタで失敗しました。");
}

void CGWGrowthCreatorMainFrame::RecvRefused() {}

void CGWGrowthCreatorMainFrame::RecvState(const uint8_t* pMsg, size_t uSize) {
  t_GrowthState state;
  if (!ReadGrowthState(pMsg, uSize, state)) return;
  const t_GrowthStateLine line = GrowthStateLine(state.m_dwCode);
  const char16_t* name = state.m_Name.c_str();
  const char16_t* text = state.m_Text.c_str();
  switch (line.m_eArgs) {
    case t_GrowthStateLine::kTextNameValue:
      PutSysMsg(kChatSystem, kColorId, line.m_dwMessage, text, name, state.m_dwValue);
      break;
    case t_GrowthStateLine::kNameText:
      PutSysMsg(kChatSystem, kColorId, line.m_dwMessage, name, text);
      break;
    case t_GrowthStateLine::kNameCodeValueKey:
      PutSysMsg(kChatSystem, kColorId, line.m_dwMessage, name, state.m_dwCode, state.m_dwValue,
                ItemKeyToText(state.m_Key).c_str());
      break;
    default:
      PutSysMsg(kChatSystem, kColorId, line.m_dwMessage, name, text, state.m_dwValue);
      break;
  }
  PlaySound(GetUISystem(), line.m_nSound);
}
