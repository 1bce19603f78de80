/*
 * Shows a stock of items and a sum of money, and turns clicks and drags into requests to the
 * server. RecvBankOpen fills m_BankList and the icon view together, and PutItem and TakeItem later
 * keep the two in step. User input arrives in OnCommand, which asks for changes but does not alter
 * the list itself. When a quantity is needed, OpenNumInput notes mode and limit, and OnNumInput
 * sends the request once the keypad answers. While m_bNumInput is set, further drags are refused.
 * Close empties the list, without which the next RecvBankOpen is turned away.
 */
#include "CGWBankFrame.h"

#include "CGWNumInputFrame.h"
#include "CGWPlayWindows.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "ItemWindowCommon.h"
#include "CGWIconViewDrawInfo.h"
#include "Item/ItemMarks.h"

#include "CActorCl.h"
#include "CChunkRun.h"
#include "CGameContextCl.h"
#include "CUIRequestCl.h"
#include "FormatWString.h"
#include "GetItemListFromChunkCl.h"
#include "MsgText.h"
#include "SysMsgOutput.h"

#include <Net_LeBytes.h>

#include <algorithm>

using namespace itemwnd;

namespace {

// The fixed part ends with the money at offset 40, four bytes long, so the item records start at
// 40 + 4 = 44.
constexpr size_t kRecordsAt = 44;
constexpr uint32_t kBlack = 0xFF000000;
constexpr int kChatSystem = 14;
constexpr uint32_t kDropOnInventory = 0x2;

t_UIItemKey UIKey(const t_ItemKey& key) {
  t_UIItemKey out;
  std::copy(std::begin(key.m_adwWords), std::end(key.m_adwWords), out.m_adwWords);
  return out;
}

CGWUIManager* UIManager() {
  CGameContextCl* game = GetGameContext();
  return game != nullptr ? game->m_pUIManager : nullptr;
}

}  // namespace

// Answers GW_RESULT_FAIL as soon as one child cannot be made; CGWBase::Create then takes down the
// children made before it.
int CGWBankFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWBaseFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  RECT rc;
  GetClientRect(&rc);
  // 206 is three buttons of 64 plus two side margins of 7, and g is half of what remains, the gap
  // between buttons. With W = 220, g is 7 and the buttons start at 7, 78 and 149; the last ends at
  // 213, 7 short of the edge.
  const int W = rc.right - rc.left, H = rc.bottom - rc.top, g = (W - 206) / 2;
  CGWUISystem* ui = GetUISystem();
  for (CGWWhiteFrame* frame : {&m_ViewFrame, &m_BankMoneyFrame, &m_MoneyFrame}) frame->m_nLook = 1;
  if (!m_TitleText.Create(ui, GetMsgText(6804).c_str(), 7, 0, W - 14, 16, 0x10000024, 0x100, this, this, 0, 0,
                          0) ||
      !m_ViewFrame.Create(ui, nullptr, 7, 13, W - 14, 229, 0x10000024, 0, this, nullptr, 0, 0, 0) ||
      !m_ItemView.Create(ui, nullptr, 7, 13, W - 14, 229, 0x24, 0x10000, this, this, 0, 0, 0))
    return GW_RESULT_FAIL;
  const SIZE cell{38, 38}, item{36, 36}, icon{32, 32};
  m_ItemView.SetCellSize(&cell);
  m_ItemView.SetItemSize(&item);
  m_ItemView.SetIconSize(&icon);
  m_ItemView.SetMaxItemCount(0);
  m_ItemView.m_nCountFont = 13;
  m_ItemView.m_dwSelectColor = 0;
  const std::u16string unit = GetMsgText(6803);
  bool ok = m_BankMoneyLabel.Create(ui, GetMsgText(6801).c_str(), 7, 257, 40, 20, 0x10000024, 0x100, this,
                                    this, 0, 0, 0);
  ok = ok && m_BankMoneyFrame.Create(ui, nullptr, 54, 254, 120, 20, 0x10000024, 0, this, nullptr, 0, 0, 0);
  ok = ok && m_BankMoneyBox.Create(ui, nullptr, 54, 254, 120, 20, 0x10000024, 0, this, this, 0, 0, 0);
  ok = ok &&
       m_BankMoneyUnit.Create(ui, unit.c_str(), W - 47, 257, 40, 20, 0x10000024, 0x200, this, this, 0, 0, 0);
  ok = ok && m_MoneyLabel.Create(ui, GetMsgText(6802).c_str(), 7, 281, 40, 20, 0x10000024, 0x100, this, this,
                                 0, 0, 0);
  ok = ok && m_MoneyFrame.Create(ui, nullptr, 54, 278, 120, 20, 0x10000024, 0, this, nullptr, 0, 0, 0);
  ok = ok && m_MoneyBox.Create(ui, nullptr, 54, 278, 120, 20, 0x10000024, 0, this, this, 0, 0, 0);
  ok =
      ok && m_MoneyUnit.Create(ui, unit.c_str(), W - 47, 281, 40, 20, 0x10000024, 0x200, this, this, 0, 0, 0);
  ok = ok &&
       m_DepositButton.Create(ui, GetMsgText(6806).c_str(), 7, H - 31, 64, 24, 0x24, 0, this, this, 0, 0, 0);
  ok = ok && m_WithdrawButton.Create(ui, GetMsgText(6807).c_str(), g + 71, H - 31, 64, 24, 0x24, 0, this,
                                     this, 0, 0, 0);
  ok = ok && m_CloseButton.Create(ui, GetMsgText(6808).c_str(), 2 * g + 135, H - 31, 64, 24, 0x24, 0, this,
                                  this, 0, 0, 0);
  if (!ok) return GW_RESULT_FAIL;
  for (CGWStaticText* text : {&m_TitleText, &m_BankMoneyLabel, &m_BankMoneyUnit, &m_MoneyLabel, &m_MoneyUnit})
    text->SetTextColor(kBlack);
  for (CGWMoneyBoxCtrl* box : {&m_BankMoneyBox, &m_MoneyBox}) {
    box->SetTextColor(kBlack);
    box->SetTextBackColor(0);
    box->SetMoney(0);
  }
  return GW_RESULT_HANDLED;
}

// The keypad goes first, since it reports to this frame and must not outlive it.
int CGWBankFrame::OnDestroy() {
  if (CGWBase::IsCreated(m_pNumInput)) m_pNumInput->DestroyWindow();
  m_pNumInput = nullptr;
  return CGWLayoutFrame::OnDestroy();
}

// The player's own money and the count in the title are read again at every draw, so changes to
// them need no call here. The bank's money is shown as SetBankMoney last left it.
int CGWBankFrame::OnDraw(CGWDrawContext* ctx, uint32_t value) {
  m_MoneyBox.SetMoney(OwnMoney());
  m_TitleText.SetText(
      FormatWString(GetMsgText(6805).c_str(), int(m_BankList.Count()), m_BankList.m_nLimit).c_str());
  return CGWLayoutFrame::OnDraw(ctx, value);
}

// The checks come before the first member is written, so a message that fails them leaves an open
// bank as it was. One of exactly 44 bytes is refused too, as nothing follows the fixed part.
bool CGWBankFrame::RecvBankOpen(const uint8_t* pMsg, size_t uSize) {
  const CActorCl* own = OwnActor();
  if (pMsg == nullptr || uSize <= kRecordsAt || m_BankList.Count() != 0 || own == nullptr ||
      own->m_qwUid != qvk::NGetLE64(pMsg + 12))
    return false;
  m_NpcId = qvk::NGetLE64(pMsg + 24);
  m_nCapacity = static_cast<int32_t>(qvk::NGetLE32(pMsg + 36));
  SetBankMoney(qvk::NGetLE32(pMsg + 40));
  CChunkRun run(pMsg, uSize, kRecordsAt, "CGWBankFrame", __LINE__);
  if (!GetItemListFromChunkCl(run, run.Next(), &m_BankList, nullptr, false) || run.IsDamaged()) {
    // Records decoded before the damage are dropped, so the count is 0 again and a later message
    // can pass the check above.
    m_BankList.DeleteAll();
    return false;
  }
  m_ItemView.SetMaxItemCount(m_nCapacity);
  for (uint32_t i = 0; i < m_BankList.Count(); ++i) {
    const CItemRecordCl* item = m_BankList.GetAt(int(i));
    SetItemIcon(item->Key(), -1, item->Base().m_dwIconIndex, Stacks(*item) ? item->Count() : 0, Stacks(*item),
                t_ItemKey{});
  }
  return true;
}

void CGWBankFrame::Open() {
  PlaySound(GetUISystem(), 6);
  ShowWindow(GW_SW_NORMAL);
}

// Ends the session on the server's word, so it calls the base class's OnClose and not this class's
// own, which would send a leave request. Sound and closing are skipped for a hidden window; the
// contents are cleared in either case.
bool CGWBankFrame::Close() {
  if (m_pNumInput != nullptr) SendMessage(m_pNumInput, 1, 0, 0, 0);
  m_pNumInput = nullptr;
  if (IsWindowVisible(false)) {
    PlaySound(GetUISystem(), 7);
    CGWLayoutFrame::OnClose();
  }
  m_ItemView.DeleteAllItems();
  m_BankList.DeleteAll();
  SetBankMoney(0);
  m_bNumInput = false;
  m_NpcId = 0;
  m_nInputMode = kNoInput;
  return true;
}

// The window closes only if a bank character is known and the leave request went out. The id is
// passed as its low 32 bits, then its high 32 bits. The contents stay until Close clears them.
int CGWBankFrame::OnClose() {
  if (CGWBase::IsCreated(m_pNumInput)) m_pNumInput->DestroyWindow();
  m_pNumInput = nullptr;
  CUIRequestCl* request = UIRequest();
  if (m_NpcId != 0 && request != nullptr &&
      request->SendBankLeave(uint32_t(m_NpcId), uint32_t(m_NpcId >> 32)))
    CGWLayoutFrame::OnClose();
  return GW_RESULT_HANDLED;
}

void CGWBankFrame::SetBankMoney(uint32_t amount) {
  // Capped before the cast: 3,000,000,000 becomes 2,147,483,647, where a plain cast would give a
  // negative sum that OnButton takes for an empty bank.
  m_nBankMoney = static_cast<int32_t>(std::min<uint32_t>(amount, INT32_MAX));
  m_BankMoneyBox.SetMoney(m_nBankMoney);
}

bool CGWBankFrame::SetItemIcon(const t_ItemKey& key, int index, uint32_t iconIndex, int count, bool showCount,
                               const t_ItemKey& replace) {
  return SetKeyedIcon(m_ItemView, key, index, iconIndex, count, showCount, replace);
}

bool CGWBankFrame::RemoveItemIcon(const t_ItemKey& key) {
  return RemoveKeyedIcon(m_ItemView, key);
}

// A running drag is cancelled first, since it refers to an icon by an index that the change may
// shift. The record with the same key is deleted before the copy is made, so item must not refer
// to a record inside m_BankList.
void CGWBankFrame::PutItem(int32_t index, const CItemRecordCl& item) {
  if (m_ItemView.IsDragging()) m_ItemView.CancelDrag();
  m_BankList.DeleteByKey(item.Key());
  std::unique_ptr<CItemRecordCl> copy = item.Clone();
  if (copy == nullptr) return;
  // Insert answers the index really used, and the icon goes there; a negative answer means that
  // nothing was stored, so no icon is set.
  const int at = m_BankList.Insert(index, std::move(copy));
  if (at < 0) return;
  SetItemIcon(item.Key(), at, item.Base().m_dwIconIndex, Stacks(item) ? item.Count() : 0, Stacks(item), t_ItemKey{});
}

void CGWBankFrame::TakeItem(const t_ItemKey& key) {
  if (m_ItemView.IsDragging()) m_ItemView.CancelDrag();
  if (m_BankList.DeleteByKey(key)) RemoveItemIcon(key);
}

int32_t CGWBankFrame::GetMovableCount(const CItemListCl* pSrc, const CItemListCl* pDst,
                                      const t_ItemKey& key) const {
  return itemwnd::GetMovableCount(pSrc, pDst, key);
}

int32_t CGWBankFrame::GetDropCount(int32_t srcWnd, int32_t dstWnd, const t_ItemKey& key) const {
  if (srcWnd == kInventoryWnd && dstWnd == kBankWnd) return GetMovableCount(OwnItems(), &m_BankList, key);
  if (srcWnd == kBankWnd && dstWnd == kInventoryWnd) return GetMovableCount(&m_BankList, OwnItems(), key);
  return 0;
}

// A stacking item is judged by the count that can move, so a full view alone does not refuse it.
// Any other item needs a free place: with a limit of 40, the view may hold at most 39 icons.
bool CGWBankFrame::CanDropFromInventory(int32_t srcWnd, const t_ItemKey& key) const {
  const CItemListCl* own = OwnItems();
  const CItemRecordCl* item = own != nullptr ? own->FindByKey(key) : nullptr;
  if (srcWnd != kInventoryWnd || m_bNumInput || item == nullptr) return false;
  if (Stacks(*item)) return GetMovableCount(own, &m_BankList, key) > 0;
  return m_ItemView.GetItemCount() < m_BankList.m_nLimit;
}

// The smaller of what the player has and what the bank can still take. With 500 in hand and 200
// left up to kMoneyLimit the answer is 200; a bank already past the limit has negative room, which
// is raised to 0.
int32_t CGWBankFrame::DepositLimit() const {
  const int64_t own = OwnMoney(), bank = m_nBankMoney;
  if (own <= 0) return 0;
  return static_cast<int32_t>(std::max<int64_t>(0, std::min(own, kMoneyLimit - bank)));
}

int32_t CGWBankFrame::WithdrawLimit() const {
  const int64_t own = OwnMoney(), bank = m_nBankMoney;
  if (bank <= 0) return 0;
  return static_cast<int32_t>(std::max<int64_t>(0, std::min(bank, kMoneyLimit - own)));
}

// Mode and limit are kept for OnNumInput, which has nothing else to tell a deposit from a
// withdrawal. m_bNumInput is set only when a keypad was really made, since it blocks drags until
// an answer or a cancel clears it.
bool CGWBankFrame::OpenNumInput(int mode, int32_t max, int32_t initial) {
  m_nInputMode = mode;
  m_pNumInput = itemwnd::OpenNumInput(*this, u"入力", 100, 100, 1, max, initial, 0);
  m_nInputMax = max;
  m_bNumInput = m_pNumInput != nullptr;
  return m_bNumInput;
}

void CGWBankFrame::OnNumInput(uint32_t value) {
  m_pNumInput = nullptr;
  CUIRequestCl* request = UIRequest();
  // The limit is checked again whatever the keypad allowed. The cast to unsigned keeps its meaning
  // because both callers open the keypad with a limit above 0.
  if (request != nullptr && value >= 1 && value <= static_cast<uint32_t>(m_nInputMax)) {
    if (m_nInputMode == kDeposit) request->SendMoneyMove(value, kInventoryWnd, kBankWnd, -1);
    if (m_nInputMode == kWithdraw) request->SendMoneyMove(value, kBankWnd, kInventoryWnd, -1);
    if (m_nInputMode == kWithdrawItem)
      request->SendItemEquip(UIKey(m_InputKey), kBankWnd, m_nSrcSlot, int32_t(value), kInventoryWnd,
                             m_nDstSlot, UIKey(m_DstKey));
  }
  m_bNumInput = false;
}

int CGWBankFrame::OnButton(CGWBase* sender) {
  if (sender == &m_CloseButton) {
    PostNotify(this, 1, 0, 0, 0, this);
    return GW_RESULT_HANDLED;
  }
  const bool deposit = sender == &m_DepositButton;
  // With nothing to move the click passes silently; money that the other side cannot take leads to
  // the sound and message below.
  if ((deposit ? OwnMoney() : m_nBankMoney) <= 0) return GW_RESULT_HANDLED;
  const int32_t amount = deposit ? DepositLimit() : WithdrawLimit();
  if (amount > 0) {
    PlaySound(GetUISystem(), 8);
    OpenNumInput(deposit ? kDeposit : kWithdraw, amount, 0);
  } else {
    PlaySound(GetUISystem(), 5);
    PutSysMsg(kChatSystem, 4, deposit ? 6809 : 6810);
  }
  return GW_RESULT_HANDLED;
}

// Asks the server for a move inside the bank, from icon a to place b. With 5 icons, b = 2 sends
// slot 2 and the key of the item there, while b = 7 lies past the last icon and sends slot -1 with
// a blank key.
int CGWBankFrame::OnIconMove(uintptr_t a, uintptr_t b) {
  if (IsOwnItemOpRestricted()) return PutItemOpRestrictedMsg(), GW_RESULT_FAIL;
  const CItemRecordCl* item = ItemOfIcon(m_ItemView, int(a), m_BankList);
  if (item == nullptr) return GW_RESULT_HANDLED;
  int32_t slot = -1;
  t_ItemKey target;
  if (int(b) < m_ItemView.GetItemCount()) {
    slot = int32_t(b);
    if (const CItemRecordCl* other = ItemOfIcon(m_ItemView, int(b), m_BankList)) target = other->Key();
  }
  if (CUIRequestCl* request = UIRequest())
    request->SendItemEquip(UIKey(item->Key()), kBankWnd, int32_t(a), -1, kBankWnd, slot, UIKey(target));
  return GW_RESULT_FAIL;
}

// Takes an item out of the bank to the window under the cursor. GW_RESULT_UNHANDLED tells
// OnCommand to pass the drop on to the base class; the other answers end it here.
int CGWBankFrame::OnDragOut(uintptr_t a, uintptr_t b) {
  if (RequestBusy()) return GW_RESULT_FAIL;
  if (IsOwnItemOpRestricted()) return PutItemOpRestrictedMsg(), GW_RESULT_FAIL;
  const CItemRecordCl* item = ItemOfIcon(m_ItemView, int(a), m_BankList);
  CGWUIManager* manager = UIManager();
  if (item == nullptr || manager == nullptr || GetUISystem() == nullptr) return GW_RESULT_HANDLED;
  const POINT cursor = GetUISystem()->GetMousePos();
  const int32_t target = manager->GetItemDropTarget(&cursor, kWndBank);
  if (b == 1 || target == -1) return GW_RESULT_UNHANDLED;
  m_DstKey = t_ItemKey{};
  uint32_t action = 0;
  int32_t slot = -1;
  if (!manager->GetItemDropAction(item->Key().m_adwWords, kWndBank, target, &cursor, &action, &slot)) {
    PlaySound(GetUISystem(), 5);
    return GW_RESULT_HANDLED;
  }
  if (action != kDropOnInventory) return GW_RESULT_HANDLED;
  // A count of 0 is refused with a message, 1 is sent at once, and more than 1 asks for the number
  // with the full count preset.
  const int32_t n = GetMovableCount(&m_BankList, OwnItems(), item->Key());
  if (n == 0) {
    PlaySound(GetUISystem(), 5);
    PutSysMsg(kChatSystem, 4, 6811, item->DisplayName().c_str());
  } else if (n > 1) {
    // The key is stored and not the record's pointer, as the list may change while the keypad is
    // open.
    m_InputKey = item->Key();
    m_nSrcSlot = int32_t(a);
    m_nDstSlot = slot;
    OpenNumInput(kWithdrawItem, n, n);
  } else if (CUIRequestCl* request = UIRequest()) {
    PlaySound(GetUISystem(), 4);
    request->SendItemEquip(UIKey(item->Key()), kBankWnd, int32_t(a), -1, kInventoryWnd, slot,
                           UIKey(m_DstKey));
  }
  return GW_RESULT_HANDLED;
}

int CGWBankFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWBN_CLICKED &&
      (sender == &m_DepositButton || sender == &m_WithdrawButton || sender == &m_CloseButton)) {
    if (RequestBusy()) return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
    return OnButton(sender);
  }
  if (sender == &m_ItemView) {
    switch (code) {
      case GWIVN_PRESS:
        PlaySound(GetUISystem(), static_cast<intptr_t>(a) >= 0 ? 4 : 5);
        return GW_RESULT_HANDLED;
      case GWIVN_MOVE:
        if (m_bNumInput || RequestBusy()) return GW_RESULT_FAIL;
        if (!IsEnabledAndVisible()) break;
        return OnIconMove(a, b);
      case GWIVN_DRAGQUERY:
        if (m_bNumInput || RequestBusy()) return GW_RESULT_FAIL;
        if (IsOwnItemOpRestricted()) return PutItemOpRestrictedMsg(), GW_RESULT_FAIL;
        break;
      case GWIVN_OTHERDOWN: {
        const int index = c != 0 ? m_ItemView.ItemFromPoint(reinterpret_cast<const POINT*>(c)) : -1;
        const CItemRecordCl* item = a == 2 ? ItemOfIcon(m_ItemView, index, m_BankList) : nullptr;
        if (item != nullptr) ShowItemInfo(item, kBankWnd, index, 0);
        break;
      }
      case GWIVN_DRAWINFO: {
        auto* info = reinterpret_cast<CGWIconViewDrawInfo*>(b);
        // The icon's index is used directly on the list, so it is held against the list's count
        // first.
        if (info != nullptr && info->index >= 0 && info->index < int(m_BankList.Count()))
          GetItemMarkIcon(m_BankList.GetAt(info->index), info);
        break;
      }
      case GWIVN_DROP:
        if (m_bNumInput) break;
        if (const int result = OnDragOut(a, b); result != GW_RESULT_UNHANDLED) return result;
        break;
      default:
        break;
    }
  }
  // Money cannot be dragged out of its boxes; here it moves through the two buttons and the
  // keypad.
  if (code == GW_NM_MONEY_BEGINDRAG) return GW_RESULT_FAIL;
  if (code == GW_NM_NUMINPUT_OK) {
    OnNumInput(static_cast<uint32_t>(a));
    return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
  }
  if (code == GW_NM_NUMINPUT_CANCEL) {
    m_pNumInput = nullptr;
    m_bNumInput = false;
  }
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}
