/*
 * Lists the player's broken items and sends a repair request for the chosen one. Open fills the
 * list through RefreshList and shows the window; a press on a row arrives in OnCommand, which sets
 * the repair button, and that button's click leads to RepairSelected. Rows keep item keys, so
 * CanRepair and RepairSelected look the item up afresh. SetSelectContext has to run before Close
 * for an answer to go out.
 */
#include "CGWRepair.h"

#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CInfoIconList.h"

#include "CActorCl.h"
#include "CGameContextCl.h"
#include "CItemDataCl.h"
#include "CItemListCl.h"
#include "CUIRequestCl.h"
#include "Craft/OwnItemLookup.h"
#include "GsRecvCommon.h"
#include "Item/ItemWindowData.h"
#include "NetRequestSenders.h"

#include <cstdio>
#include <string>

namespace {

constexpr uint32_t kTextColor = 0xFF50463C;
constexpr uint32_t kCaptionColor = 0xFFE1E1E1;

}  // namespace

int CGWRepair::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  CGWUISystem* ui = GetUISystem();
  m_MoneyFrame.m_nLook = m_ListFrame.m_nLook = 1;
  // The && chain stops at the first child that fails, so no later one is created and the window
  // reports failure.
  bool ok = m_Labels[0].Create(ui, u" 損傷アイテム", 1, -1, 196, 22, 0x24, 0, this, this, 0, 0, 0);
  ok = ok && m_RepairBtn.Create(ui, u"修理", 50, 221, 50, 24, 0x24, 0, this, this, kRepairId, 0, 0);
  ok = ok && m_EndBtn.Create(ui, u"終了", 110, 221, 50, 24, 0x24, 0, this, this, kEndId, 0, 0);
  ok = ok && m_MoneyFrame.Create(ui, nullptr, 60, 192, 90, 22, 0x10000024, 0, this, this, 0, 0, 0);
  ok = ok && m_MoneyText.Create(ui, u"", 60, 192, 90, 22, 0x24, 0x40200, this, this, 0, 0, 0);
  ok = ok && m_Labels[1].Create(ui, u"所持金", 10, 192, 40, 22, 0x24, 0, this, this, 0, 0, 0);
  ok = ok && m_Labels[2].Create(ui, u"ペルツ", 160, 192, 40, 22, 0x24, 0, this, this, 0, 0, 0);
  ok = ok && m_ListFrame.Create(ui, nullptr, 0, 24, 196, 160, 0x10000024, 0, this, this, 0, 0, 0);
  ok = ok && m_ItemList.Create(ui, nullptr, 0, 24, 196, 160, 0x24, 0, this, this, 0, 0, 0);
  if (!ok) return GW_RESULT_FAIL;
  m_Labels[0].SetExStyle(0x60000);
  m_Labels[0].SetTextColor(kCaptionColor);
  for (int i = 1; i < 3; ++i) {
    m_Labels[i].SetExStyle(0x40000);
    m_Labels[i].SetTextColor(kTextColor);
  }
  m_MoneyText.SetTextColor(kTextColor);
  // The row height of 40 matches DrawRow, whose separator fills pixel 39 of a row; four such rows
  // fit the list's height of 160.
  const SIZE cell{165, 40}, margin{165, 34};
  m_ItemList.SetCellSize(&cell);
  m_ItemList.SetItemSize(&cell);
  m_ItemList.SetIconSize(&margin);
  m_RepairBtn.EnableWindow(false);
  return GW_RESULT_HANDLED;
}

void CGWRepair::PlaySound(int id) {
  if (CGWUISystem* ui = GetUISystem()) ui->PlayUISound(id);
}

void CGWRepair::Open() {
  RefreshList();
  m_bOpen = 1;
  ShowWindow(GW_SW_NORMAL);
  PlaySound(6);
}

void CGWRepair::Close() {
  m_bOpen = 0;
  ShowWindow(GW_SW_HIDE);
  // The answer needs a nonzero m_dwSelectA, and both values are cleared afterwards, so a second
  // Close sends nothing.
  if (m_dwSelectA != 0) NetSendSelectAnswer(m_dwSelectA, m_dwSelectB, 0);
  m_dwSelectA = m_dwSelectB = 0;
}

void CGWRepair::RefreshList() {
  // Clearing the rows also drops the selection, so the repair button goes off until a row is
  // pressed again.
  m_ItemList.DeleteAllItems();
  m_RepairBtn.EnableWindow(false);
  const CActorCl* own = GsOwnActor();
  if (own == nullptr) return;
  char buffer[32];
  // Pads the amount to eight places plus a space, so 1250 gets four spaces before it; the result
  // is plain ASCII, which lets it be widened char by char.
  std::snprintf(buffer, sizeof buffer, "%8d ", OwnMoneyAmount());
  const std::string money(buffer);
  m_MoneyText.SetText(std::u16string(money.begin(), money.end()).c_str());
  const auto add = [&](const CItemRecordCl& item) {
    if (!item.m_bBroken) return;
    m_ItemList.AddItem(-1, 1, item.Base().m_dwIconIndex, item.DisplayName().c_str(), 0, item.SrcId(), 0,
                       static_cast<int32_t>(item.Base().m_dwRepairPrice), &item);
  };
  if (own->m_pItems != nullptr)
    for (uint32_t i = 0; i < own->m_pItems->Count(); ++i) add(*own->m_pItems->GetAt(static_cast<int>(i)));
  if (own->m_pEquipment != nullptr)
    for (const auto& [place, item] : own->m_pEquipment->Items()) add(*item);
  // The icon for broken items is taken down only once neither container has added a row.
  if (m_ItemList.GetRowCount() > 0) return;
  CGameContextCl* pGame = GsGame();
  if (pGame != nullptr && pGame->m_pUIManager != nullptr) pGame->m_pUIManager->HideInfoIcon(CInfoIconList::kBroken);
}

// Tests the item as it is now, not the fee stored in the row; money equal to the price is enough,
// so 300 pays for 300 but not for 301.
bool CGWRepair::CanRepair(int row) const {
  const CGWRepairItem* entry = m_ItemList.GetItemAt(row);
  const CItemRecordCl* item = entry != nullptr ? FindOwnItem(entry->m_Key) : nullptr;
  return item != nullptr && item->m_bBroken && static_cast<int32_t>(item->Base().m_dwRepairPrice) <= OwnMoneyAmount();
}

void CGWRepair::RepairSelected() {
  // With nothing selected the index is -1, GetItemAt gives null and no request goes out.
  const CGWRepairItem* entry = m_ItemList.GetItemAt(m_ItemList.GetSelectedIndex());
  const CItemRecordCl* item = entry != nullptr ? FindOwnItem(entry->m_Key) : nullptr;
  CGameContextCl* game = GsGame();
  if (item != nullptr && item->m_bBroken && game != nullptr && game->m_pUIRequest != nullptr)
    game->m_pUIRequest->SendRepair(ToUIItemKey(item->Key()));
}

int CGWRepair::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == 1) {
    Close();
    PlaySound(7);
    return GW_RESULT_HANDLED;
  }
  if (code == GWBN_CLICKED && a == kRepairId) {
    PlaySound(0);
    RepairSelected();
  } else if (code == GWBN_CLICKED && a == kEndId) {
    Close();
    PlaySound(7);
  } else if (code == CGWRepairItemCtrl::kRowPressed) {
    // The row comes from a because the list sends this notification before it marks the row as
    // selected.
    m_RepairBtn.EnableWindow(CanRepair(static_cast<int>(a)));
    PlaySound(4);
  }
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}
