/*
 * Shows the player's own items on five pages together with the equipment, money and status rows,
 * and turns clicks and drops into requests. Page 0 holds all items and the others are filtered
 * copies, so requests carry positions translated to page 0. A drop outside the page runs from
 * OnItemDropped through AskCount, which may open a confirmation box and a count keypad, to
 * ExecuteDrop. The drop waits in m_Pending while either is open; m_pConfirmBox and m_pKeypad are
 * null when no answer is awaited.
 */
#include "CGWInventoryFrame.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CItemDataCl.h"
#include "CGWImageSrcManager.h"
#include "CGWBankFrame.h"
#include "CGWMacroEditFrame.h"
#include "CGWModelessMsgBox.h"
#include "CGWNumInputFrame.h"
#include "InventoryStatusRows.h"
#include "MsgText.h"
#include "OptionStores.h"
#include "CGWPtInRect.h"
#include "CGWTabInfo.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "CItemKeyIdMap.h"
#include "CItemListCl.h"
#include "CItemRecordCl.h"
#include "CUIRequestCl.h"
#include "Craft/CraftDrops.h"
#include "Item/ItemWindowData.h"
#include "ItemWindowCommon.h"
#include "CGWIconViewDrawInfo.h"
#include "ItemMarkIcons.h"
#include "SysMsgOutput.h"

#include <Sys_CNRect.h>

#include <Gam_CNGameProperty.h>

#include <algorithm>
#include <new>

namespace {

constexpr uint32_t kChildStyle = 0x24;
constexpr uint32_t kFrameStyle = 0x10000024;
constexpr uint32_t kPageStyle = 0x8000004;
constexpr uint32_t kPageExStyle = 0x10000;
constexpr uint32_t kFromInventory = 2;
constexpr int kChatSystem = 14, kColourOutcome = 4;
constexpr uint32_t kBankRefusedItem = 6812;
// Height of the equipment panel and top of the tab control below it, so that the two meet without
// overlapping.
constexpr int kEquipTop = 248;
constexpr const char16_t* kTabCaptions[CGWInventoryFrame::kPageCount] = {u"全て", u"装備", u"道具", u"料理",
                                                                          u"その他"};

CGameContextCl* Context() { return GetGameContext(); }

constexpr int32_t kOptItemDropConfirm = 3, kOptItemDestroyConfirm = 4;
// OK and Cancel with the check box not to ask again.
constexpr uint32_t kConfirmType = 0x613;

// Without an option store this is 0, which AskCount takes as no confirmation wanted.
int32_t PlayerOption(int32_t id) {
  const qvk::CNGameProperty* options = PlayerOptionStore();
  return options != nullptr ? options->GetInt(id) : 0;
}

const CItemListCl* OwnItems() {
  const CActorCl* own = GetOwnItemActor();
  return own != nullptr ? own->m_pItems.get() : nullptr;
}

int32_t OwnMoney() {
  const CActorCl* own = GetOwnItemActor();
  return own != nullptr && own->m_pMoney != nullptr ? static_cast<int32_t>(own->m_pMoney->m_dwAmount) : 0;
}

CItemKeyIdMap* KeyIds() {
  CGameContextCl* context = Context();
  return context != nullptr ? context->m_pItemKeyIds : nullptr;
}

CUIRequestCl* Requests() {
  CGameContextCl* context = Context();
  return context != nullptr ? context->m_pUIRequest : nullptr;
}

}  // namespace

// A keypad still open must not answer a window that is gone.
CGWInventoryFrame::~CGWInventoryFrame() {
  CloseCountKeypad();
  CloseConfirmBox();
}

// Returns one bit for each page, bit n for page n, with bit 0 always set. The tests are
// independent, so an item can be on several pages: kind 0x2 gives 0x3 (pages 0 and 1), kind 0x18
// gives 0x15 (pages 0, 2 and 4).
uint32_t CGWInventoryFrame::PagesOfKind(uint32_t kind) {
  uint32_t pages = 1;
  if (kind & 0x7) pages |= 1u << 1;
  if (kind & 0x8) pages |= 1u << 2;
  if (kind & 0xF00) pages |= 1u << 3;
  // Above 15 means that some bit from 0x10 to 0x80 is set, whatever the four low bits are.
  if ((kind & 0xFF) > 15) pages |= 1u << 4;
  return pages;
}

int CGWInventoryFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  RECT client;
  GetClientRect(&client);
  CGWUISystem* ui = GetUISystem();
  if (!m_Strip.Create(ui, nullptr, 0, 210, 80, 200, kChildStyle, 0, this, nullptr, kStripId, 0, 0) ||
      !m_Tab.Create(ui, u"タブです", 80, kEquipTop, client.right - 80, 120, kChildStyle, 0x8, this, nullptr, kTabId,
                    0, 0)) {
    return GW_RESULT_FAIL;
  }
  m_Tab.SetMinTabWidth(60);
  m_Tab.SetTabSize(SIZE{64, 24});
  for (int n = 0; n < kPageCount; ++n) {
    CGWTabInfo info;
    info.caption = kTabCaptions[n];
    m_Tab.AddTab(n, info);  // answers false even when the tab is added
  }
  m_Tab.SetCurTab(0);
  if (!m_Equip.Create(ui, nullptr, 140, 0, client.right - 140, kEquipTop, kChildStyle, 0, this, nullptr, kEquipId, 0,
                      0)) {
    return GW_RESULT_FAIL;
  }
  const int h = GetFontHeight();
  for (int i = 0; i < invstatus::kRowCount; ++i)
    if (!m_Separators[i].Create(ui, nullptr, 20, invstatus::SeparatorY(i, h), 102, 1, kFrameStyle, 0, this, this, 0,
                                0, 0))
      return GW_RESULT_FAIL;
  // The pages come last because CreatePages places them inside the page area of the finished tab
  // control.
  return CreatePages() ? GW_RESULT_HANDLED : GW_RESULT_FAIL;
}

int CGWInventoryFrame::OnDraw(CGWDrawContext* ctx, uint32_t value) {
  const int r = CGWLayoutFrame::OnDraw(ctx, value);
  const CActorCl* own = GetOwnItemActor();
  // The rows go on top of the base drawing. They are left out without an own actor or when no part
  // of the client area is visible.
  if (ctx != nullptr && own != nullptr && !qvk::CNRect(VisibleClientRect()).IsRectEmpty())
    invstatus::DrawRows(ctx, *this, *own);
  return r;
}

bool CGWInventoryFrame::CreatePages() {
  CGWUISystem* ui = GetUISystem();
  RECT page;
  m_Tab.GetPageRect(true, &page);
  const int width = page.right - page.left;
  if (!m_WhiteFrame.Create(ui, nullptr, 4, 27, width - 8, 85, kFrameStyle, 0, &m_Tab, this, 0, 0, 0)) return false;
  const SIZE cell{38, 38}, item{36, 36}, icon{32, 32};
  for (int n = 0; n < kPageCount; ++n) {
    CGWIconViewCtrl& view = m_Pages[n];
    // Only page 0 starts visible, to match the tab selected in OnCreate; SelectPage shows the
    // others.
    const uint32_t style = n == 0 ? kPageStyle | GWS_VISIBLE : kPageStyle;
    if (!view.Create(ui, nullptr, page.left + 8, page.top + 8, width - 16, 78, style, kPageExStyle, &m_Tab, this,
                     kPageId, 0, 0)) {
      return false;
    }
    view.SetCellSize(&cell);
    view.SetItemSize(&item);
    view.SetIconSize(&icon);
    view.SetViewMode(1);
    view.SetMaxItemCount(0);
  }
  return true;
}

// A page number out of range is ignored. Pages are only shown or hidden, so each keeps its
// contents, and m_nCurPage decides whose notifications OnCommand acts on.
void CGWInventoryFrame::SelectPage(int page) {
  if (page < 0 || page >= kPageCount) return;
  m_nCurPage = page;
  for (int n = 0; n < kPageCount; ++n) m_Pages[n].ShowWindow(n == page ? GW_SW_NORMAL : GW_SW_HIDE);
}

// ---- contents ----

bool CGWInventoryFrame::UpdateItem(const t_ItemKey& key, int32_t index, uint32_t icon, int32_t count,
                                   bool showCount, const t_ItemKey& nextKey) {
  CItemKeyIdMap* ids = KeyIds();
  if (key.IsZero() || ids == nullptr) return false;
  const uint32_t id = ids->GetOrAddId(key);
  CGWIconViewCtrl& all = m_Pages[0];
  const int old = all.FindItemByData(id, 0, -1);
  // An item already shown is removed and inserted anew, so a change of icon, count or place takes
  // the same path and the item is not shown twice.
  if (old >= 0) all.DeleteItem(old);
  int at = index;
  if (!nextKey.IsZero()) {
    // Searched after the deletion, so that the index fits the shortened page: with A, B, C shown
    // and A moving before C, C is found at 1. A next item that is not on the page leaves the given
    // index in force.
    const uint32_t nextId = ids->FindId(nextKey);
    const int found = nextId != 0 ? all.FindItemByData(nextId, 0, -1) : -1;
    if (found >= 0) at = found;
  }
  all.InsertItem(at, kItemIconSet, icon, 0, u"item", showCount ? count : 0, id, 0);
  // The filter pages are read from the own item list and not from page 0, so that list has to be
  // up to date before UpdateItem is called.
  RebuildFilterPages();
  return true;
}

bool CGWInventoryFrame::RemoveItem(const t_ItemKey& key) {
  CItemKeyIdMap* ids = KeyIds();
  // FindId is used and not GetOrAddId, as a key that was never shown needs no id just to be
  // removed.
  const uint32_t id = ids != nullptr && !key.IsZero() ? ids->FindId(key) : 0;
  if (id == 0) return false;
  for (CGWIconViewCtrl& page : m_Pages) {
    const int at = page.FindItemByData(id, 0, -1);
    if (at >= 0) page.DeleteItem(at);
  }
  // True means that the key was known, even if no page held the item.
  return true;
}

void CGWInventoryFrame::SetMaxItemCount(int32_t max) {
  for (CGWIconViewCtrl& page : m_Pages) page.SetMaxItemCount(max);
}

void CGWInventoryFrame::DeleteAllItems() {
  for (CGWIconViewCtrl& page : m_Pages) page.DeleteAllItems();
}

void CGWInventoryFrame::RebuildFilterPages() {
  // Cleared before the checks below, so that without an item list the pages end up empty and not
  // out of date. Page 0 is left to UpdateItem.
  for (int n = 1; n < kPageCount; ++n) m_Pages[n].DeleteAllItems();
  const CItemListCl* items = OwnItems();
  CItemKeyIdMap* ids = KeyIds();
  if (items == nullptr || ids == nullptr) return;
  for (uint32_t i = 0; i < items->Count(); ++i) {
    const CItemRecordCl* record = items->GetAt(static_cast<int>(i));
    const t_ItemBase& base = record->Base();
    const uint32_t pages = PagesOfKind(base.m_dwKindCode);
    const uint32_t icon = GetCategoryIconIndex(static_cast<int32_t>(base.m_dwIconGroup),
                                               static_cast<uint32_t>(base.m_nIconNumber));
    const int count = (base.m_dwFlags & CItemRecordCl::kFlagStacks) ? base.m_shCount : 0;
    const uint32_t id = ids->GetOrAddId(base.m_Key);
    for (int n = 1; n < kPageCount; ++n) {
      if (pages & (1u << n)) m_Pages[n].InsertItem(-1, kItemIconSet, icon, 0, u"test", count, id, 0);
    }
  }
}

void CGWInventoryFrame::RefreshFromOwnItems() {
  // Everything is reset first, so without an own actor or item list the frame is left with no
  // items, a limit of 0 and no money.
  DeleteAllItems();
  SetMaxItemCount(0);
  SetMoney(0);
  RefreshEquipment();
  const CItemListCl* items = OwnItems();
  if (items == nullptr) return;
  // The list's default limit means none; the page takes no cap then.
  SetMaxItemCount(items->m_nLimit == CItemListCl::kNoLimit ? -1 : items->m_nLimit);
  // Each UpdateItem also rebuilds the filter pages, so they need no separate call after the loop.
  for (uint32_t i = 0; i < items->Count(); ++i) {
    const t_ItemBase& base = items->GetAt(static_cast<int>(i))->Base();
    UpdateItem(base.m_Key, -1, base.m_dwIconIndex, base.m_shCount, (base.m_dwFlags & CItemRecordCl::kFlagStacks) != 0,
               t_ItemKey{});
  }
  SetMoney(OwnMoney());
}

void CGWInventoryFrame::RefreshEquipment() {
  CGWEquipWnd& panel = m_Equip.Panel();
  // Clearing comes first because only places that hold a record are set again; a slot emptied
  // since the last refresh would otherwise keep its old item.
  panel.ClearAllSlots();
  const CActorCl* own = GetOwnItemActor();
  if (own == nullptr) return;
  if (own->m_pEquipment != nullptr) AddEquipmentSlots(panel, *own->m_pEquipment);
  m_Equip.SetCharaModel(*own);
}

void CGWInventoryFrame::AddEquipmentSlots(CGWEquipWnd& panel, const CItemDataCl& equipment) {
  for (const auto& [place, record] : equipment.Items()) {
    if (record == nullptr) continue;
    const t_ItemBase& base = record->Base();
    panel.SetSlotItem(base.m_Key, place, base.m_dwIconIndex, base.m_shCount,
                      (base.m_dwFlags & CItemRecordCl::kFlagStacks) != 0);
  }
}

// ---- lookups ----

t_ItemKey CGWInventoryFrame::KeyAt(int page, int index) const {
  // A page item carries the id of its key in data[0], and the key map turns it back into the key.
  // An empty cell or a missing map gives a zero key, which callers have to test for.
  const CGWIconViewItem* item = m_Pages[page].GetItem(index);
  CItemKeyIdMap* ids = KeyIds();
  return item != nullptr && ids != nullptr ? ids->GetKey(item->data[0]) : t_ItemKey{};
}

const CItemRecordCl* CGWInventoryFrame::RecordOf(const t_ItemKey& key) const {
  const CItemListCl* items = OwnItems();
  return items != nullptr ? items->FindByKey(key) : nullptr;
}

// Translates a position on the shown page to page 0. An empty cell beyond the last item becomes
// the cell after the last item of page 0: with 3 items here and 20 on page 0, index 5 gives 20. A
// negative index that holds no item comes back unchanged.
int CGWInventoryFrame::MapToAllPage(int index) const {
  if (m_nCurPage == 0) return index;
  const CGWIconViewItem* item = m_Pages[m_nCurPage].GetItem(index);
  if (item == nullptr) return index >= m_Pages[m_nCurPage].GetItemCount() ? m_Pages[0].GetItemCount() : index;
  return m_Pages[0].FindItemByData(item->data[0], 0, -1);
}

int CGWInventoryFrame::ItemFromScreenPoint(const POINT& screen) const {
  const CGWIconViewCtrl& page = m_Pages[m_nCurPage];
  POINT pt = screen;
  // The page looks items up in its own client coordinates, so the screen point is converted in a
  // copy.
  page.ScreenToClient(&pt);
  return page.ItemFromPoint(&pt);
}

bool CGWInventoryFrame::IsOverEquipFrame(const POINT& screen) const {
  return GWPtInRect(m_Equip.ClientRectScreen(), screen);
}

void CGWInventoryFrame::ClearPageSelection() {
  CGWIconViewCtrl& page = m_Pages[m_nCurPage];
  for (int i = 0; i < page.GetItemCount(); ++i) page.GetItem(i)->flags &= ~GWIVF_SELECTED;
}

bool CGWInventoryFrame::IsUsable() const {
  return IsIdle() && IsEnabledAndVisible();
}

// ---- commands ----

int CGWInventoryFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  CGWUISystem* ui = GetUISystem();
  // Item notifications from a page that is not shown go on to the base class.
  const bool fromPage = sender == &m_Pages[m_nCurPage];
  switch (code) {
    case 1:
      CloseCountKeypad();
      CloseConfirmBox();
      break;
    case GWN_MSGBOX_ANSWER:
      return OnConfirmAnswer(static_cast<uint32_t>(a), static_cast<uint32_t>(b), static_cast<uint32_t>(c));
    case GWIVN_PRESS:
      if (!fromPage) break;
      if (!IsIdle()) return GW_RESULT_FAIL;
      if (ui != nullptr) ui->PlayUISound4();
      return GW_RESULT_HANDLED;
    case GWIVN_DRAGQUERY:
      // Every reason against the drag answers GW_RESULT_FAIL, but only the item restriction also
      // tells the player why.
      if (!fromPage) break;
      if (!IsIdle()) return GW_RESULT_FAIL;
      if (IsOwnItemOpRestricted()) return PutItemOpRestrictedMsg(), GW_RESULT_FAIL;
      if (itemwnd::ShopShown()) return GW_RESULT_FAIL;
      // Once a page item may be dragged, no slot of the equipment panel stays selected.
      m_Equip.Panel().ClearSlotSelection(nullptr);
      return GW_RESULT_HANDLED;
    case GWIVN_MOVE:
      if (!fromPage) break;
      return OnItemMoved(static_cast<int>(a), static_cast<int>(b));
    case GWIVN_DROP:
      if (!fromPage) break;
      return OnItemDropped(static_cast<int>(a), b == 1);
    case GWIVN_DBLCLK: {
      if (!fromPage || c == 0) break;
      const int index = m_Pages[m_nCurPage].ItemFromPoint(reinterpret_cast<const POINT*>(c));
      // An answer of 0 means not handled, and the command goes on to the base class; OnRightPress
      // below works the same way.
      if (int r = OnDoubleClick(static_cast<uint32_t>(a), index)) return r;
      break;
    }
    case GWIVN_OTHERDOWN:
      if (!fromPage || c == 0) break;
      if (int r = OnRightPress(static_cast<uint32_t>(a), reinterpret_cast<const POINT*>(c))) return r;
      break;
    case GWIVN_DRAWINFO: {
      if (!fromPage) break;
      auto* info = reinterpret_cast<CGWIconViewDrawInfo*>(b);
      const CItemRecordCl* record = info != nullptr ? RecordOf(KeyAt(m_nCurPage, info->index)) : nullptr;
      return itemwnd::FillItemTip(record, record != nullptr ? record->Name() : u"", info) ? GW_RESULT_HANDLED
                                                                                         : GW_RESULT_FAIL;
    }
    case 91:
      if (!IsIdle()) return GW_RESULT_FAIL;
      SelectPage(static_cast<int>(a));
      return GW_RESULT_HANDLED;
    case GW_NM_NUMINPUT_OK: {
      // The keypad is forgotten and the pending drop copied and cleared before the request goes
      // out, so a keypad that has answered is not closed again and its drop is not left behind to
      // be repeated.
      m_pKeypad = nullptr;
      const PendingDrop drop = m_Pending;
      m_Pending = PendingDrop{};
      if (ui != nullptr) ui->PlayUISound(drop.action == CGWUIManager::kDropDestroy ? 2 : 4);
      ExecuteDrop(drop, static_cast<int32_t>(a));
      return GW_RESULT_HANDLED;
    }
    case GW_NM_NUMINPUT_CANCEL:
      // Nothing has been sent at this point, so forgetting the keypad is enough to cancel the
      // drop.
      m_pKeypad = nullptr;
      return GW_RESULT_HANDLED;
    default:
      break;
  }
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}

// Asks for a move inside the inventory. Both places go out as page 0 positions, so it works from a
// filter page too, and the target's key is zero when the item lands on an empty cell.
int CGWInventoryFrame::OnItemMoved(int from, int to) {
  if (!IsUsable()) return GW_RESULT_FAIL;
  const t_ItemKey key = KeyAt(m_nCurPage, from);
  const t_ItemKey target = KeyAt(m_nCurPage, to);
  CUIRequestCl* requests = Requests();
  if (requests != nullptr && !key.IsZero()) {
    requests->SendItemEquip(ToUIItemKey(key), CUIRequestCl::kInventory, MapToAllPage(from), -1,
                            CUIRequestCl::kInventory, MapToAllPage(to), ToUIItemKey(target));
  }
  return GW_RESULT_FAIL;  // the page changes with the server's answer
}

int CGWInventoryFrame::OnRightPress(uint32_t buttons, const POINT* point) {
  if (buttons != 2 || !IsUsable()) return 0;
  const int index = m_Pages[m_nCurPage].ItemFromPoint(point);
  if (index < 0) return 0;
  const CItemRecordCl* record = RecordOf(KeyAt(m_nCurPage, index));
  if (record == nullptr) return GW_RESULT_FAIL;
  if (CGWUISystem* ui = GetUISystem()) ui->PlayUISound4();
  itemwnd::ShowItemInfo(record, kFromInventory, index, 0);
  return GW_RESULT_HANDLED;
}

int CGWInventoryFrame::OnDoubleClick(uint32_t buttons, int index) {
  // Anything but a press with button value 1 on an item is left to the base class, as is every
  // double click while crafting is busy or a shop is shown.
  if (!IsUsable() || itemwnd::CraftBusy() || itemwnd::ShopShown() || buttons != 1 || index < 0) return 0;
  const t_ItemKey key = KeyAt(m_nCurPage, index);
  CUIRequestCl* requests = Requests();
  if (key.IsZero() || requests == nullptr) return 0;
  requests->SendItemUse(ToUIItemKey(key), CUIRequestCl::kInventory, MapToAllPage(index), 0, 0);
  return GW_RESULT_HANDLED;
}

int CGWInventoryFrame::OnItemDropped(int index, bool inside) {
  if (!IsUsable() || itemwnd::ShopShown()) return GW_RESULT_FAIL;
  const t_ItemKey key = KeyAt(m_nCurPage, index);
  if (key.IsZero()) return GW_RESULT_FAIL;
  // Only a drop outside the page goes on. Its target is worked out from the mouse position, since
  // the notification does not name one.
  if (inside) return GW_RESULT_HANDLED;
  CGameContextCl* context = Context();
  CGWUIManager* manager = context != nullptr ? context->m_pUIManager : nullptr;
  CGWUISystem* ui = GetUISystem();
  if (manager == nullptr || ui == nullptr) return GW_RESULT_FAIL;
  const POINT cursor = ui->GetMousePos();
  const int32_t target = manager->GetItemDropTarget(&cursor, kFromInventory);
  // Without a target the drop ends here, with no sound and no request.
  if (target < 0) return GW_RESULT_HANDLED;
  PendingDrop drop;
  drop.key = key;
  drop.sourceIndex = MapToAllPage(index);
  // The refusal branch still reads drop.action, so the call has to leave the action there even
  // when it answers false.
  if (!manager->GetItemDropAction(key.m_adwWords, kFromInventory, target, &cursor, &drop.action, &drop.slot)) {
    ui->PlayUISound(5);
    // The bank refused to take it: the player is told which item.
    const CItemRecordCl* refused = drop.action == CGWUIManager::kDropToBank ? RecordOf(key) : nullptr;
    if (refused != nullptr) PutSysMsg(kChatSystem, kColourOutcome, kBankRefusedItem, refused->DisplayName().c_str());
    return GW_RESULT_HANDLED;
  }
  // The craft windows are asked before the general handling. kNotCraft lets the drop go on; any
  // other result ends it here, with sound 4 when the item was taken and 5 when it was not.
  if (const CraftDrop craft = DropOnCraftWindow(*manager, target, drop.action, drop.slot, key);
      craft != CraftDrop::kNotCraft) {
    ui->PlayUISound(craft == CraftDrop::kTaken ? 4 : 5);
    return GW_RESULT_HANDLED;
  }
  const CItemRecordCl* record = RecordOf(key);
  // A macro line only takes the item's use as text; nothing is sent.
  if (drop.action == CGWUIManager::kDropMacroLine) {
    if (record != nullptr)
      manager->SetMacroEditLineText(drop.slot, CGWMacroEditFrame::ItemLine(record->Name()).c_str());
    return GW_RESULT_HANDLED;
  }
  // A missing record or a count below 1 is treated as one piece.
  const int32_t count = std::max<int32_t>(record != nullptr ? record->Count() : 1, 1);
  return AskCount(drop, cursor, record, count);
}

// Decides what the player is asked before the drop is carried out. Destroying or dropping to the
// field can open the confirmation box, and OnConfirmAnswer goes on from there. A bank drop takes
// its count from the bank frame, a trade drop keeps the item's count, and both open the keypad for
// more than one piece. Any other action runs at once with the full count. A stack of 12 dropped on
// the field with the option on passes the box and then a keypad from 1 to 12.
int CGWInventoryFrame::AskCount(const PendingDrop& drop, const POINT& at, const CItemRecordCl* record, int32_t count) {
  CGWUISystem* ui = GetUISystem();
  switch (drop.action) {
    case CGWUIManager::kDropDestroy:
    case CGWUIManager::kDropToField: {
      const bool destroy = drop.action == CGWUIManager::kDropDestroy;
      if (PlayerOption(destroy ? kOptItemDestroyConfirm : kOptItemDropConfirm) != 0) {
        OpenConfirmBox(drop, at, count, destroy ? kDestroyBox : kDropBox);
        return GW_RESULT_HANDLED;
      }
      break;
    }
    case CGWUIManager::kDropToBank: {
      CGameContextCl* context = Context();
      const CGWBankFrame* bank = context != nullptr && context->m_pUIManager != nullptr
                                     ? context->m_pUIManager->GetBankFrm()
                                     : nullptr;
      count = bank != nullptr && record != nullptr
                  ? bank->GetDropCount(CGWBankFrame::kInventoryWnd, CGWBankFrame::kBankWnd, record->Key())
                  : count;
      break;
    }
    case CGWUIManager::kDropToTrade:
      break;
    default:
      if (ui != nullptr) ui->PlayUISound4();
      ExecuteDrop(drop, count);
      return GW_RESULT_HANDLED;
  }
  if (count > 1) {
    OpenCountKeypad(drop, at, count);
    return GW_RESULT_HANDLED;
  }
  if (ui != nullptr) ui->PlayUISound(drop.action == CGWUIManager::kDropDestroy ? 2 : 4);
  ExecuteDrop(drop, std::max<int32_t>(count, 1));
  return GW_RESULT_HANDLED;
}

void CGWInventoryFrame::OpenConfirmBox(const PendingDrop& drop, const POINT& at, int32_t count, uint32_t boxId) {
  // Kept for OnConfirmAnswer, which finishes the drop long after this call has returned and the
  // mouse has moved on.
  m_Pending = drop;
  m_PendingPoint = at;
  m_nPendingCount = count;
  auto* box = new (std::nothrow) CGWModelessMsgBox;
  if (box == nullptr) return;
  const bool destroy = boxId == kDestroyBox;
  if (!box->Create(GetUISystem(), boxId, GetMsgText(destroy ? 9500 : 9502).c_str(),
                   GetMsgText(destroy ? 9501 : 9503).c_str(), kConfirmType, nullptr, this, 0)) {
    // If the box cannot be created the drop is not carried out, so nothing is lost without the
    // player's consent.
    delete box;
    return;
  }
  m_pConfirmBox = box;
}

int CGWInventoryFrame::OnConfirmAnswer(uint32_t boxId, uint32_t result, uint32_t checked) {
  // An answer is ignored when no box is awaited or when it carries the number of another box.
  if (m_pConfirmBox == nullptr || boxId != m_pConfirmBox->GetCtrlID()) return GW_RESULT_HANDLED;
  m_pConfirmBox = nullptr;
  // The check box is stored whichever button was pressed. The option becomes 0, which AskCount
  // reads as not asking, and destroying and dropping have an option each.
  if (checked == 1)
    if (qvk::CNGameProperty* options = PlayerOptionStore())
      options->SetInt(boxId == kDestroyBox ? kOptItemDestroyConfirm : kOptItemDropConfirm, 0);
  if (result != 1) return GW_RESULT_HANDLED;
  if (m_nPendingCount > 1) {
    OpenCountKeypad(m_Pending, m_PendingPoint, m_nPendingCount);
    return GW_RESULT_HANDLED;
  }
  if (CGWUISystem* ui = GetUISystem()) ui->PlayUISound(m_Pending.action == CGWUIManager::kDropDestroy ? 2 : 4);
  ExecuteDrop(m_Pending, 1);
  return GW_RESULT_HANDLED;
}

void CGWInventoryFrame::CloseConfirmBox() {
  if (m_pConfirmBox == nullptr) return;
  CGWBase* box = m_pConfirmBox;
  // Cleared before the request is posted, so that a late answer from this box is ignored in
  // OnConfirmAnswer.
  m_pConfirmBox = nullptr;
  PostNotify(box, 1, 0, 0, 0, this);
}

void CGWInventoryFrame::OpenCountKeypad(const PendingDrop& drop, const POINT& at, int32_t count) {
  // The drop passed in may be m_Pending itself, as it is from OnConfirmAnswer. CloseCountKeypad
  // leaves m_Pending alone, so the new drop survives the closing of an older keypad.
  m_Pending = drop;
  CloseCountKeypad();
  auto* keypad = new CGWNumInputFrame;
  if (!keypad->CreatePopup(GetUISystem(), nullptr, at.x, at.y, CGWNumInputFrame::kPopupStyle, 0, nullptr, this,
                           0)) {
    delete keypad;
    return;
  }
  // OnCommand passes the entered number on as it is, so this range is what keeps it between 1 and
  // the count on offer.
  keypad->SetRange(1, count, count);
  m_pKeypad = keypad;
}

void CGWInventoryFrame::CloseCountKeypad() {
  if (m_pKeypad == nullptr) return;
  CGWNumInputFrame* keypad = m_pKeypad;
  // Forgotten at once, so a second call posts nothing to a keypad that is already closing.
  m_pKeypad = nullptr;
  PostNotify(keypad, 1, 0, 0, 0, this);
}

void CGWInventoryFrame::ExecuteDrop(const PendingDrop& drop, int32_t count) {
  CUIRequestCl* requests = Requests();
  // A drop that was cleared has a zero key and sends nothing.
  if (requests == nullptr || drop.key.IsZero()) return;
  const t_UIItemKey key = ToUIItemKey(drop.key);
  if (drop.action == CGWUIManager::kDropDestroy) {
    requests->SendItemDiscard(key, static_cast<uint32_t>(count), CUIRequestCl::kInventory, drop.sourceIndex);
  } else {
    // Any action but destroying goes out as the destination itself, with drop.slot as the place in
    // it. Unlike OnItemMoved, this names no item at the target.
    requests->SendItemEquip(key, CUIRequestCl::kInventory, drop.sourceIndex, count, drop.action, drop.slot,
                            t_UIItemKey{});
  }
}

int CGWInventoryFrame::OnShowWindow(int cmd, int previousState) {
  const int r = CGWLayoutFrame::OnShowWindow(cmd, previousState);
  // The keypad is a popup of its own and would otherwise stay open after the frame it answers to
  // has gone from view.
  if (cmd == GW_SW_HIDE || cmd == GW_SW_MINIMIZE) CloseCountKeypad();
  return r;
}

int CGWInventoryFrame::DrawSkinBackground(CGWDrawContext* ctx) {
  const int r = CGWLayoutFrame::DrawSkinBackground(ctx);
  CGWUISystem* ui = GetUISystem();
  // A minimised or fully covered frame gets the base background only.
  if (ctx == nullptr || ui == nullptr || (GetStyle() & GWS_MINIMIZED) ||
      qvk::CNRect(VisibleClientRect()).IsRectEmpty()) {
    return r;
  }
  const RECT& c = ClientRectScreen();
  // The band is 8 pixels high, from 252 to 260 below the client top, just under the top of the tab
  // control at 248. Its end pieces reach 8 pixels beyond the client area on either side, and the
  // middle piece spans the client width between them.
  const RECT left{c.left - 8, c.top + 252, c.left, c.top + 260};
  const RECT right{c.right, c.top + 252, c.right + 8, c.top + 260};
  const RECT middle{c.left, c.top + 252, c.right, c.top + 260};
  ui->GetImageSrc()->DrawImage(ctx, 12, &left, nullptr);
  ui->GetImageSrc()->DrawImage(ctx, 14, &right, nullptr);
  ui->GetImageSrc()->DrawImage(ctx, 13, &middle, nullptr);
  return r;
}
