/*
 * Runs a visit to the growth creator from the server's messages and the player's clicks. RecvOpen
 * stores the NPC and the item records, ShowMenu offers the services, and a menu choice reaches
 * SetMode, which reshapes the window and fills the list. SelectRow, the keypad and the promise
 * edit prepare one order, and OpenCheck hands it to m_Check, which sends it. The visit's NPC id
 * and mode are kept in m_Check. m_Rows points into m_Items, so the rows must be dropped before the
 * records change.
 */
#include "CGWGrowthCreatorMainFrame.h"

#include "CGWIconViewCtrl.h"
#include "CGWNumInputFrame.h"
#include "CGWUISystem.h"
#include "GrowthWindowMetrics.h"
#include "ItemWindowCommon.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CStaticGameDataCl.h"
#include "CUIRequestCl.h"
#include "FormatWString.h"
#include "Growth/GrowthMessages.h"
#include "MsgText.h"
#include "SysMsgOutput.h"

#include <Sys_ExLogFile.h>
#include <ZivA_CNFont.h>

using namespace itemwnd;

namespace {

constexpr int kChatSystem = 14;
constexpr uint32_t kColorId = 4;
constexpr uint32_t kTextStyle = 0x10000024;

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
      // Title and height keep their current values here, but the action does not: for message 0
      // SetMode writes its own fixed caption.
      return {0, u"グロウクリエイタ: 説明", 0, 0};
  }
}

bool KnownActor(uint64_t qwId) {
  CGameContextCl* game = GetGameContext();
  return game != nullptr && game->m_pActorManager != nullptr && game->m_pActorManager->Find(qwId) != nullptr;
}

// The promise message's word check; 0 without the static data.
int CheckPromise(const std::u16string& promise) {
  const CStaticGameDataCl* data = g_pGameInterface != nullptr ? g_pGameInterface->m_pStaticData : nullptr;
  // The 0 lets the promise pass, as OpenCheck refuses negative results only.
  return data != nullptr ? data->CheckNgNameD(promise.c_str()) : 0;
}

}  // namespace

// Each step runs only while ok holds, so the first control that fails stops the rest and the
// window's creation fails. The text and price rows are created before the two bottom buttons,
// which Layout relies on.
int CGWGrowthCreatorMainFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWBaseFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  RECT rc;
  GetClientRect(&rc);
  const int W = rc.right - rc.left, H = rc.bottom - rc.top, F = GetFontHeight();
  const int B = kGrowthButtonW, BH = kGrowthButtonH;
  CGWUISystem* ui = GetUISystem();
  for (CGWWhiteFrame* frame : {&m_ListFrame, &m_PromiseFrame, &m_CountFrame}) frame->m_nLook = 1;
  bool ok = m_Title.Create(ui, u"アイテムの選択", 8, 0, 192, 22, kTextStyle, 0x60000, this, this, 0, 0, 0);
  ok = ok && m_ListFrame.Create(ui, nullptr, 8, 22, 192, 164, kTextStyle, 0, this, this, 0, 0, 0);
  ok = ok && m_List.Create(ui, nullptr, 9, 22, 190, 163, 0x8000024, 0, this, this, kListId, 0, 0);
  ok = ok && m_CountLabel.Create(ui, GetMsgText(9910).c_str(), 8, 193, W - 16, 20, kTextStyle, 0x40100, this, this,
                                 0, 0, 0);
  ok = ok && m_CountText.Create(ui, nullptr, 8, 193, W - 16, 20, kTextStyle, 0x40200, this, this, 0, 0, 0);
  ok = ok && m_KeypadButton.Create(ui, nullptr, 74, 193, 20, 20, 0x24, 0, this, this, 0, 0, 0);
  ok = ok && m_CountFrame.Create(ui, nullptr, 94, 193, W - F - 104, 20, kTextStyle, 0, this, this, 0, 0, 0);
  ok = ok && m_PromiseLabel.Create(ui, GetMsgText(9911).c_str(), 8, 221, W - 16, 20, 0x24, 0x40100, this, this, 0,
                                   0, 0);
  ok = ok && m_PromiseFrame.Create(ui, nullptr, 8, 241, W - 16, 20, kTextStyle, 0, this, nullptr, 0, 0, 0);
  ok = ok && m_PromiseEdit.Create(ui, u"", 8, 241, W - 16, 20, 0x100024, 0xC00000, this, this, 0, 0, 0);
  ok = ok && CreatePriceRows(W);
  // The 10 by 10 size is provisional; Layout sizes the button to its caption.
  ok = ok && m_Action.Create(ui, nullptr, 16, H - BH, 10, 10, 0x24, 0, this, this, kActionId, 0, 0);
  ok = ok && m_Close.Create(ui, GetMsgText(9915).c_str(), W - B - 8, H - BH, B, BH, 0x24, 0, this, this, kCloseId,
                            0, 0);
  // The menu and the check are windows of their own, created with null where the controls pass
  // this window, so OnDestroy takes them down explicitly.
  ok = ok && m_Menu.Create(ui, GetMsgText(9916).c_str(), 400, 300, 156, 178, 0x104188, 0, nullptr, this, kMenuId, 0,
                           0);
  ok = ok && m_Check.Create(ui, GetMsgText(9917).c_str(), 400, 300, 200, 246, 0x104188, 0, nullptr, this, kCheckId,
                            0, 0);
  if (!ok) return GW_RESULT_FAIL;
  // The frame was created after the count text and overlaps its rectangle; at the back it does not
  // cover the number.
  m_CountFrame.SendToBack();
  for (CGWStaticText* text : {&m_CountLabel, &m_PromiseLabel}) text->SetTextColor(kTextColor);
  m_PromiseEdit.SetTextColor(kTextColor);
  m_PromiseEdit.SetBackColor(0);
  // Whatever this limit lets in, the check dialog sends no more than its kPromiseMax of 17
  // characters.
  m_PromiseEdit.SetLimitText(18);
  m_Menu.ShowWindow(GW_SW_HIDE);
  m_Check.ShowWindow(GW_SW_HIDE);
  SetCopyCount(1);
  Layout();
  return GW_RESULT_HANDLED;
}

bool CGWGrowthCreatorMainFrame::CreatePriceRows(int W) {
  CGWUISystem* ui = GetUISystem();
  // These heights hold until the Layout call at the end of OnCreate, which moves both rows to just
  // above the buttons.
  constexpr int kLabelY[2] = {269, 295}, kMoneyY[2] = {269, 291};
  for (int i = 0; i < 2; ++i) {
    // Row 0 shows the price of the copies, row 1 the player's own money, which RefreshMoney
    // writes.
    t_PriceRow& row = m_aPrice[i];
    if (!row.m_Label.Create(ui, GetMsgText(9912 + uint32_t(i)).c_str(), 0, kLabelY[i], 97, 20, 0x24, 0x40200, this,
                            this, 0, 0, 0) ||
        !row.m_Money.Create(ui, nullptr, 105, kMoneyY[i], 62, 20, kTextStyle, 0, this, this, 0, 0, 0) ||
        !row.m_Text.Create(ui, GetMsgText(9914).c_str(), 0, kLabelY[i], W - 8, 20, kTextStyle, 0x40200, this, this,
                           0, 0, 0))
      return false;
    row.m_Money.SetTextColor(kTextColor);
    row.m_Money.SetTextBackColor(0);
    row.m_Text.SetTextColor(kTextColor);
  }
  return true;
}

int CGWGrowthCreatorMainFrame::OnDestroy() {
  // The keypad and the two popups go first, while this window still exists to be their owner.
  CloseKeypad();
  m_Check.DestroyWindow();
  m_Menu.DestroyWindow();
  return CGWLayoutFrame::OnDestroy();
}

int CGWGrowthCreatorMainFrame::OnResize(int w, int h) {
  CGWLayoutFrame::OnResize(w, h);
  Layout();
  return GW_RESULT_HANDLED;
}

int CGWGrowthCreatorMainFrame::GetMinMaxSize(RECT* out) {
  CGWLayoutFrame::GetMinMaxSize(out);
  return 1;
}

// Anchors the buttons and the price rows to the bottom edge. It must run again after a change of
// height or of the action caption, since both enter the positions.
void CGWGrowthCreatorMainFrame::Layout() {
  // A resize can arrive while OnCreate is still at work. Both buttons are created after the price
  // rows, so once they exist the rows can be moved too.
  if (!m_Action.IsCreated() || !m_Close.IsCreated()) return;
  RECT rc, close;
  GetClientRect(&rc);
  const int y = rc.bottom - rc.top - kGrowthButtonH;
  const std::u16string caption = m_Action.Text();
  int width = 0;
  if (qvk::CNFont* font = GetWindowFont()) font->GetTextExtentW(caption.c_str(), int(caption.size()), 0, &width, nullptr);
  // The action button grows with its caption, and its right edge stays 8 pixels left of the close
  // button. With close.left at 200 and a width of 90 it runs from 102 to 192.
  width += kGrowthButtonW - 52;
  m_Close.GetWindowRect(&close);
  // GetWindowRect answers in screen coordinates, while SetWindowPos below works in those of the
  // client area. The close button keeps its x and moves in y alone.
  ScreenToClientRect(&close);
  m_Close.SetWindowPos(close.left, y, 0, 0, GW_SWP_NOSIZE);
  m_Action.SetWindowPos(close.left - 8 - width, y, width, kGrowthButtonH, 0);
  for (int i = 0; i < 2; ++i) {
    // The rows are 20 pixels apart above the buttons: for y = 250 they sit at 210 and 230.
    const int rowY = y - 20 * (2 - i);
    m_aPrice[i].m_Label.SetWindowPos(0, rowY, 0, 0, GW_SWP_NOSIZE);
    m_aPrice[i].m_Money.SetWindowPos(105, rowY, 0, 0, GW_SWP_NOSIZE);
    m_aPrice[i].m_Text.SetWindowPos(0, rowY, 0, 0, GW_SWP_NOSIZE);
  }
}

// Closes the waiting check at once, but for the visit itself it just sends a request. The hiding
// and clearing happen in RecvCloseAsk. Without an NPC or a request object nothing is sent.
int CGWGrowthCreatorMainFrame::OnClose() {
  m_Check.Close();
  CUIRequestCl* request = UIRequest();
  const uint64_t npc = NpcId();
  if (npc != 0 && request != nullptr) request->SendGrowthClose(uint32_t(npc), uint32_t(npc >> 32));
  // The window stays until the server ends the visit.
  return GW_RESULT_HANDLED;
}

int CGWGrowthCreatorMainFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWBN_CLICKED) RefreshMoney();
  // The four menu choices map to modes 1 to 4, so kFirstChoice + 1 selects mode 2. The test goes
  // by the value of a and not by sender, and it comes first, so a click on another control must
  // not carry a value in this range.
  if (code == GWBN_CLICKED && a >= CGWGrowthDialog::kFirstChoice && a < CGWGrowthDialog::kFirstChoice + 4) {
    SetMode(int(a - CGWGrowthDialog::kFirstChoice) + 1);
    return GW_RESULT_HANDLED;
  }
  if (code == GWBN_CLICKED && sender == &m_Action) return OpenCheck(), GW_RESULT_HANDLED;
  if (code == GWBN_CLICKED && sender == &m_KeypadButton) return OpenKeypad(), GW_RESULT_HANDLED;
  if (code == GWBN_CLICKED && sender == &m_Close) {
    if (!RequestBusy()) OnClose();
    return GW_RESULT_HANDLED;
  }
  if (code == GW_NM_NUMINPUT_OK && sender == m_pKeypad) {
    // Dropping the pointer lets OpenKeypad open a new keypad, as it does nothing while one is set.
    m_pKeypad = nullptr;
    SetCopyCount(int(a));
    const t_GrowthItem* item = m_nSelected >= 0 ? m_Rows[size_t(m_nSelected)] : nullptr;
    // SetCopyCount leaves the price alone, so it is worked out here: 3 copies at 500 show 1500.
    // m_nSelected is reset wherever m_Rows is cleared, so an index of 0 or more is valid.
    if (item != nullptr) m_aPrice[0].m_Money.SetMoney(int32_t(int64_t(m_nCopyCount) * item->CopyPrice()));
    return GW_RESULT_HANDLED;
  }
  if (code == GW_NM_NUMINPUT_CANCEL && sender == m_pKeypad) {
    m_pKeypad = nullptr;
    return GW_RESULT_HANDLED;
  }
  // A press selects a row. Drops and double clicks with a of 1 fail while a request is busy, and
  // such a double click also fails with a message when item operations are restricted. What is not
  // answered here, such as a drop with b of 1, falls through to the base class.
  if (sender == &m_List) {
    if (code == GWIVN_DROP && RequestBusy()) return GW_RESULT_FAIL;
    if (code == GWIVN_DROP && b != 1) return GW_RESULT_HANDLED;
    if (code == GWIVN_PRESS) return SelectRow(int(a)), GW_RESULT_HANDLED;
    if (code == GWIVN_DBLCLK && a == 1 && RequestBusy()) return GW_RESULT_FAIL;
    if (code == GWIVN_DBLCLK && a == 1 && IsOwnItemOpRestricted()) return PutItemOpRestrictedMsg(), GW_RESULT_FAIL;
    if (code == GWIVN_DBLCLK && a == 1) return PlaySound(GetUISystem(), 5), GW_RESULT_HANDLED;
    if (code == GWIVN_OTHERDOWN && a == 2) return GW_RESULT_HANDLED;
  }
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}

// Takes the message only when it is for the own character and names an NPC the actor manager
// knows. These tests come before any change, so a refused message leaves the current visit as it
// was.
bool CGWGrowthCreatorMainFrame::RecvOpen(const uint8_t* pMsg, size_t uSize) {
  t_GrowthOpenHead head;
  const CActorCl* own = OwnActor();
  if (!ReadGrowthOpenHead(pMsg, uSize, head) || own == nullptr || own->m_qwUid != head.m_qwPlayerId ||
      !KnownActor(head.m_qwNpcId))
    return false;
  SetText(u"グロウクリエイタ");
  m_Check.m_qwNpcId = head.m_qwNpcId;
  // The rows hold addresses of records in m_Items, so they go before more records are appended.
  // SetMode fills the list again once a service is chosen.
  m_List.DeleteAllItems();
  m_Rows.clear();
  m_nSelected = -1;
  // Records are appended to those of the visit; only the end of the visit empties them.
  return ReadGrowthItems(pMsg, uSize, m_Items);
}

void CGWGrowthCreatorMainFrame::ShowMenu() {
  PlaySound(GetUISystem(), 6);
  // The creator's main window is not shown yet; that waits for the choice that leads to SetMode.
  m_Check.m_nMode = kGrowthMenu;
  m_Menu.ShowWindow(GW_SW_NORMAL);
}

void CGWGrowthCreatorMainFrame::ShowModeControls(int nMode) {
  const bool copy = nMode == kGrowthCopy;
  const int copyShow = copy ? GW_SW_NORMAL : GW_SW_HIDE;
  for (CGWBase* w : std::initializer_list<CGWBase*>{&m_PromiseLabel, &m_PromiseFrame, &m_PromiseEdit, &m_CountLabel,
                                                    &m_CountText, &m_CountFrame, &m_KeypadButton})
    w->ShowWindow(copyShow);
  for (int i = 0; i < 2; ++i) {
    // Copying shows the price and the own money, repair the own money alone, and the other modes
    // neither row.
    const bool shown = copy || (i == 1 && nMode == kGrowthRepair);
    for (CGWBase* w : std::initializer_list<CGWBase*>{&m_aPrice[i].m_Label, &m_aPrice[i].m_Money, &m_aPrice[i].m_Text})
      w->ShowWindow(shown ? GW_SW_NORMAL : GW_SW_HIDE);
  }
}

void CGWGrowthCreatorMainFrame::SetMode(int nMode) {
  // The mode is stored in the check dialog because it prices and sends the order with it.
  m_Check.m_nMode = nMode;
  m_Menu.ShowWindow(GW_SW_HIDE);
  ShowWindow(GW_SW_NORMAL);
  m_List.ShowWindow(GW_SW_NORMAL);
  ShowModeControls(nMode);
  if (nMode == kGrowthCopy) {
    SetCopyCount(1);
    m_aPrice[0].m_Money.SetMoney(0);
  }
  const t_ModeLook look = LookOf(nMode);
  if (look.dwTitle != 0) m_Title.SetText(GetMsgText(look.dwTitle).c_str());
  SetText(look.pszCaption);
  m_Action.SetText(look.dwAction != 0 ? GetMsgText(look.dwAction).c_str() : u"説明を見てみる");
  // A nonzero height replaces the window's height and keeps its width and place.
  if (look.nHeight != 0) {
    RECT rc;
    GetWindowRect(&rc);
    SetWindowPos(0, 0, rc.right - rc.left, look.nHeight, GW_SWP_NOMOVE);
  }
  // Has to follow the new caption and height, since it measures the one and places everything by
  // the other.
  Layout();
  UpdateItemList();
}

// Rebuilds the list for the current mode. Records the mode does not accept are left out of both
// m_List and m_Rows, so row n of the list stays m_Rows[n], which SelectRow and OpenCheck depend
// on. The selection is dropped because its index would mean another item.
void CGWGrowthCreatorMainFrame::UpdateItemList() {
  const int mode = Mode();
  m_List.DeleteAllItems();
  m_Rows.clear();
  m_nSelected = -1;
  for (const t_GrowthItem& item : m_Items) {
    // The last record decides, as every record sets it.
    if (mode == kGrowthCopy) m_PromiseEdit.EnableWindow(item.m_Promise.empty());
    if (!GrowthModeAccepts(mode, item)) continue;
    m_List.AddRecord(*item.m_pItem, GrowthModePrice(mode, item));
    m_Rows.push_back(&item);
  }
  if (mode != kGrowthCopy) m_PromiseEdit.EnableWindow(false);
  m_List.ColourRows(-1, kTextColor);
}

void CGWGrowthCreatorMainFrame::SelectRow(int nRow) {
  if (nRow < 0 || size_t(nRow) >= m_Rows.size()) return;
  PlaySound(GetUISystem(), 4);
  m_nSelected = nRow;
  m_List.ColourRows(nRow, kTextColor);
  const t_GrowthItem& item = *m_Rows[size_t(nRow)];
  // Puts the item's stored promise into the edit, replacing what was typed for the row before.
  SetPromise(item.m_Promise);
  m_aPrice[0].m_Money.SetMoney(int32_t(item.CopyPrice()));
  // The count goes back to 1 to match the price just shown, which is for a single copy.
  SetCopyCount(1);
}

void CGWGrowthCreatorMainFrame::SetCopyCount(int nCount) {
  // Zero or a negative count is ignored and the last good one stays.
  if (nCount <= 0) return;
  m_nCopyCount = nCount;
  m_CountText.SetTextAndColor(FormatWString(GetMsgText(9927).c_str(), nCount).c_str(), kTextColor);
}

void CGWGrowthCreatorMainFrame::SetPromise(const std::u16string& promise) {
  m_PromiseEdit.SetEditText(u"");
  m_PromiseEdit.SetEditText(promise.c_str());
}

void CGWGrowthCreatorMainFrame::RefreshMoney() {
  m_aPrice[1].m_Money.SetMoney(OwnMoney());
}

void CGWGrowthCreatorMainFrame::OpenKeypad() {
  // One keypad at a time: a second click does nothing until the first has answered or been closed.
  if (m_pKeypad != nullptr) return;
  CGWUISystem* ui = GetUISystem();
  const POINT at = ui != nullptr ? ui->GetMousePos() : POINT{0, 0};
  m_pKeypad = itemwnd::OpenNumInput(*this, u"複製数入力", at.x, at.y, 1, kMaxCopies, m_nCopyCount, 0);
}

void CGWGrowthCreatorMainFrame::CloseKeypad() {
  // The window is destroyed only if it still exists, but the pointer is cleared in either case.
  if (CGWBase::IsCreated(m_pKeypad)) m_pKeypad->DestroyWindow();
  m_pKeypad = nullptr;
}

// Returns 0 when the check was opened, -1 while a request is busy, -3 with an empty list, -5
// without a selected row and -6 when the promise fails the word check. An empty promise is allowed
// and skips that check.
int CGWGrowthCreatorMainFrame::OpenCheck() {
  if (RequestBusy()) return -1;
  if (m_Rows.empty()) return -3;
  PlaySound(GetUISystem(), 1);
  if (m_nSelected < 0 || size_t(m_nSelected) >= m_Rows.size()) return -5;
  const std::u16string promise = static_cast<const CGWTextEditBox&>(m_PromiseEdit).GetText();
  if (!promise.empty() && CheckPromise(promise) < 0) {
    PutSysMsgF(kChatSystem, kColorId, u"%s", u"使用できないプロミスメッセージが含まれています");
    qvk::NDebugPrintfW(u"___ Invalid promise msg: %s\n", promise.c_str());
    return -6;
  }
  // The count matters for copying alone: with 5 left over from the keypad, an upgrade or repair is
  // still checked for 1.
  m_Check.Open(m_Rows[size_t(m_nSelected)], Mode() == kGrowthCopy ? m_nCopyCount : 1, promise);
  return 0;
}

// Empties what the visit has gathered, the rows before the records they point to. It hides
// nothing; RecvCloseAsk does that.
void CGWGrowthCreatorMainFrame::ResetVisit() {
  m_Check.m_qwNpcId = 0;
  m_List.DeleteAllItems();
  m_Rows.clear();
  m_nSelected = -1;
  m_Items.clear();
  m_Check.m_nMode = kGrowthClosed;
}

bool CGWGrowthCreatorMainFrame::RecvCloseAsk() {
  // Visibility is tested before the window is hidden, so a visit that ends with the window already
  // hidden makes no sound.
  if (IsWindowVisible(false)) PlaySound(GetUISystem(), 7);
  ResetVisit();
  m_Menu.ShowWindow(GW_SW_HIDE);
  ShowWindow(GW_SW_HIDE);
  if (m_Check.IsWindowVisible(false)) m_Check.Close();
  CloseKeypad();
  return true;
}

void CGWGrowthCreatorMainFrame::RecvResult(const uint8_t* pMsg, size_t uSize) {
  bool success = false;
  // An unreadable message ends here, with neither the money nor the chat touched.
  if (!ReadGrowthResult(pMsg, uSize, success)) return;
  RefreshMoney();
  PutSysMsgF(kChatSystem, kColorId, u"%s",
             success ? u"グロウクリエイタで完了しました。" : u"グロウクリエイタで失敗しました。");
}

void CGWGrowthCreatorMainFrame::RecvRefused() {
  RefreshMoney();
}

void CGWGrowthCreatorMainFrame::RecvState(const uint8_t* pMsg, size_t uSize) {
  t_GrowthState state;
  if (!ReadGrowthState(pMsg, uSize, state)) return;
  RefreshMoney();
  // The state code selects the message, the order of its arguments and the sound.
  const t_GrowthStateLine line = GrowthStateLine(state.m_dwCode);
  const char16_t* name = state.m_Name.c_str();
  const char16_t* text = state.m_Text.c_str();
  // The arguments must come in the order the chosen message's format expects. kTextNameValue puts
  // the text before the name, while the default passes name, text and value.
  switch (line.m_eArgs) {
    case t_GrowthStateLine::kTextNameValue:
      PutSysMsg(kChatSystem, kColorId, line.m_dwMessage, text, name, state.m_dwValue);
      break;
    case t_GrowthStateLine::kNameText:
      PutSysMsg(kChatSystem, kColorId, line.m_dwMessage, name, text);
      break;
    case t_GrowthStateLine::kNameCodeValueKey:
      // The key's text is a temporary that lives until this call has returned, so its pointer is
      // good for the formatting but must not be kept.
      PutSysMsg(kChatSystem, kColorId, line.m_dwMessage, name, state.m_dwCode, state.m_dwValue,
                ItemKeyToText(state.m_Key).c_str());
      break;
    default:
      PutSysMsg(kChatSystem, kColorId, line.m_dwMessage, name, text, state.m_dwValue);
      break;
  }
  PlaySound(GetUISystem(), line.m_nSound);
}
