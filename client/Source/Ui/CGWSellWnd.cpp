/*
 * Lists the own items that have a key with their selling prices and copies chosen ones into the
 * selling basket. A double click or a drop on the basket yields a list index, which SellListItem
 * turns back into an item for AddToBasket. RebuildList and SellListItem must skip the same items,
 * or an index would name the wrong one.
 */
#include "CGWSellWnd.h"

#include "ItemWindowCommon.h"

#include "CItemListCl.h"
#include "CUIRequestCl.h"

namespace {

// The own item at an index of the sell list, which skips items without a key.
CItemRecordCl* SellListItem(int index) {
  const CItemListCl* own = itemwnd::OwnItems();
  if (own == nullptr || index < 0) return nullptr;
  // n counts only items with a key: if the second own item has none, list index 1 gives the third.
  for (uint32_t i = 0, n = 0; i < own->Count(); ++i) {
    CItemRecordCl* item = own->GetAt(int(i));
    if (item->Key().IsZero()) continue;
    if (int(n++) == index) return item;
  }
  return nullptr;
}

// A price with its top bit set, such as 0x80000000, reads as negative and is refused like a zero
// price.
bool NotForSale(const CItemRecordCl& item) {
  return item.m_bBroken || item.Base().m_dwSellPrice == 0 ||
         static_cast<int32_t>(item.Base().m_dwSellPrice) < 0;
}

}  // namespace

int CGWSellWnd::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  int result = GW_RESULT_HANDLED;
  if (sender == &m_ListView && OnListCommand(code, a, b, &result)) return result;
  if (sender == &m_ListView && code == GWIVN_DBLCLK) {
    if (a != 1) return GW_RESULT_HANDLED;
    if (itemwnd::RequestBusy()) return GW_RESULT_FAIL;
    const int index = IndexAt(c);
    if (index >= 0) AddToBasket(index);
    return GW_RESULT_HANDLED;
  }
  if (sender == &m_ListView && code == GWIVN_OTHERDOWN) {
    const int index = a == 2 ? IndexAt(c) : -1;
    if (index >= 0) ShowMerchandiseInfo(SellListItem(index), index);
    return GW_RESULT_HANDLED;
  }
  return CGWBase::OnCommand(code, a, b, c, sender);
}

int CGWSellWnd::AddToBasket(int index) {
  const CItemRecordCl* item = SellListItem(index);
  if (item == nullptr) return GW_RESULT_FAIL;
  if (NotForSale(*item)) {
    itemwnd::PlaySound(GetUISystem(), 5);
    return GW_RESULT_FAIL;
  }
  int32_t allowed = 0;
  if (m_Basket.GetAddableCount(item, item->Count(), &allowed)) {
    // The basket gets a clone with only the allowed count, so the own item keeps its full stack.
    std::unique_ptr<CItemRecordCl> copy = item->Clone();
    copy->SetCount(static_cast<int16_t>(allowed));
    m_Basket.Add(std::move(copy));
    itemwnd::PlaySound(GetUISystem(), 4);
  } else {
    itemwnd::PlaySound(GetUISystem(), 5);
  }
  return GW_RESULT_HANDLED;
}

void CGWSellWnd::RebuildList() {
  // Read before the list is emptied and set again after refilling, so that a refresh keeps the
  // player's place.
  const int top = m_ListView.HasScrollBar(1) ? m_ListView.GetScrollPos(1) : 0;
  m_ListView.DeleteAllItems();
  if (m_Basket.Entries().Count() != 0) m_Basket.Clear();
  const CItemListCl* own = itemwnd::OwnItems();
  for (uint32_t i = 0; own != nullptr && i < own->Count(); ++i) {
    CItemRecordCl* item = own->GetAt(int(i));
    if (item->Key().IsZero()) continue;
    // A broken item is still listed, at price 0, though NotForSale keeps it out of the basket.
    const int price = item->m_bBroken ? 0 : static_cast<int>(item->Base().m_dwSellPrice);
    // The record holds a raw pointer to the own item, so the list has to be rebuilt when the own
    // items change.
    m_ListView.AddItem(-1, 1, item->Base().m_dwIconIndex, 0, item->DisplayName().c_str(),
                       itemwnd::Stacks(*item) ? item->Count() : 0, price, reinterpret_cast<uintptr_t>(item),
                       0);
  }
  if (m_ListView.HasScrollBar(1)) m_ListView.SetScrollPos(1, top);
}
