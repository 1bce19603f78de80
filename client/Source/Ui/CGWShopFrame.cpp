/*
 * Takes the server's shop message, fills the purchase list from it and switches between the
 * purchase and the sell page. RecvShopOpen has to succeed before Show, because Show starts the
 * baskets with the shop id stored there. Leaving takes two steps: OnClose sends the request and
 * closes the window, while Close empties the merchandise, resets the baskets and forgets the id.
 */
#include "CGWShopFrame.h"

#include "CGWUISystem.h"
#include "ItemWindowCommon.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGameContextCl.h"
#include "CUIRequestCl.h"
#include "MsgText.h"
#include "RecordFields.h"
#include "ShopTradeMessages.h"

#include <Net_LeBytes.h>

using namespace itemwnd;

namespace {

// The item records follow the fixed fields, the last of which is the four-byte rate at 40.
constexpr size_t kRecordsAt = 44;

// Not for this character: the second or third extra word is set.
bool IsGreyed(const CItemRecordCl& item) {
  return item.m_dwValueH != 0 || item.m_dwValueI != 0;
}

}  // namespace

int CGWShopFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWBaseFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  RECT rc;
  GetClientRect(&rc);
  const int W = rc.right - rc.left, H = rc.bottom - rc.top;
  CGWUISystem* ui = GetUISystem();
  // Leaves 8 pixels free on the left and right and 4 above and below.
  if (!m_Tab.Create(ui, nullptr, 8, 4, W - 16, H - 8, 4, 0, this, this, kTabId, 0, 0)) return GW_RESULT_FAIL;
  m_Tab.SetMinTabWidth(32);
  m_Tab.SetTabSize(SIZE{80, 24});
  RECT page;
  m_Tab.GetPageRect(true, &page);
  const int pw = page.right - page.left, ph = page.bottom - page.top;
  if (!m_PurchaseWnd.Create(ui, nullptr, page.left, page.top, pw, ph, 4, 0, &m_Tab, this, kPurchaseId, 0,
                            0) ||
      !m_SellWnd.Create(ui, nullptr, page.left, page.top, pw, ph, 4, 0, &m_Tab, this, kSellId, 0, 0))
    return GW_RESULT_FAIL;
  m_PurchaseWnd.SetShopFrame(this);
  m_SellWnd.SetShopFrame(this);
  m_PurchaseWnd.ShowWindow(GW_SW_NORMAL);
  m_SellWnd.ShowWindow(GW_SW_HIDE);
  CGWTabInfo tab;
  tab.caption = GetMsgText(6831);
  m_Tab.AddTab(0, tab);
  tab.caption = GetMsgText(6832);
  m_Tab.AddTab(1, tab);
  // Needs both tabs in place, since it also sets the current tab. Tab 0 is the purchase page and
  // tab 1 the sell page, the same numbers OnCommand passes on.
  SelectPage(0);
  m_Tab.ShowWindow(GW_SW_NORMAL);
  return GW_RESULT_HANDLED;
}

int CGWShopFrame::OnResize(int w, int h) {
  CGWBaseFrame::OnResize(w, h);
  return GW_RESULT_HANDLED;
}

int CGWShopFrame::OnClose() {
  CUIRequestCl* request = UIRequest();
  // The window closes only if the leave request could be sent; otherwise it stays open. The shop
  // id and the lists are kept until Close.
  if (m_NpcId != 0 && request != nullptr &&
      request->SendShopLeave(uint32_t(m_NpcId), uint32_t(m_NpcId >> 32)))
    CGWLayoutFrame::OnClose();
  return GW_RESULT_HANDLED;
}

int CGWShopFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == 1 && RequestBusy()) return GW_RESULT_FAIL;
  if (code == GWTCN_CLICK && sender == &m_Tab) SelectPage(a == 1 ? 1 : 0);
  // Dragging a tab is refused, as the page numbers depend on the tab order.
  if (code == GWTCN_DRAGSTART) return GW_RESULT_FAIL;
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}

bool CGWShopFrame::RecvShopOpen(const uint8_t* pMsg, size_t uSize) {
  CGameContextCl* game = GetGameContext();
  const CActorCl* own = OwnActor();
  // The size is tested first, so the reads below offset 44 stay inside the message. The uid at 12
  // must be the own character's, and the id at 24 must belong to an actor the manager can find.
  if (pMsg == nullptr || uSize <= kRecordsAt || own == nullptr || own->m_qwUid != qvk::NGetLE64(pMsg + 12) ||
      game == nullptr || game->m_pActorManager == nullptr ||
      game->m_pActorManager->Find(qvk::NGetLE64(pMsg + 24)) == nullptr)
    return false;
  SetText(u"ショップ");
  m_NpcId = qvk::NGetLE64(pMsg + 24);
  m_fSellRate = recfield::F32(pMsg, 36);
  m_fBuyRate = recfield::F32(pMsg, 40);
  // The old goods leave the view before decoding, so none stay on show when the records cannot be
  // read.
  m_PurchaseWnd.ListView().DeleteAllItems();
  if (!ReadShopMerchandise(pMsg, uSize, m_MerchandiseList)) return false;
  FillPurchaseList();
  return true;
}

void CGWShopFrame::Show(int page) {
  // Both baskets are started whichever page is shown, since the player can change pages without
  // another Show.
  m_PurchaseWnd.Basket().Start(m_NpcId, CGWBasketFrame::kBuy);
  m_SellWnd.Basket().Start(m_NpcId, CGWBasketFrame::kSell);
  PlaySound(GetUISystem(), 6);
  SelectPage(page);
  ShowWindow(GW_SW_NORMAL);
}

bool CGWShopFrame::Close() {
  if (CGWBase* box = FindChildByCtrlID(CGWBasketFrame::kConfirmBoxId)) box->DestroyWindow();
  if (IsWindowVisible(false)) {
    PlaySound(GetUISystem(), 7);
    // The base method is called directly because this class's own OnClose would send a leave
    // request.
    CGWLayoutFrame::OnClose();
  }
  m_PurchaseWnd.ListView().DeleteAllItems();
  m_PurchaseWnd.Basket().Reset();
  m_SellWnd.Basket().Reset();
  m_MerchandiseList.DeleteAll();
  m_NpcId = 0;
  return true;
}

void CGWShopFrame::Refresh() {
  // Only the current page is brought up to date; SelectPage does the same for the other one when
  // it is chosen.
  if (m_nPage == 0)
    m_PurchaseWnd.RefreshPriceColors();
  else
    m_SellWnd.RebuildList();
}

void CGWShopFrame::SelectPage(int page) {
  if (page == 1) {
    m_nPage = 1;
    // Rebuilding also empties the selling basket, so items put there do not survive a change to
    // the purchase page and back.
    m_SellWnd.RebuildList();
    m_PurchaseWnd.ShowWindow(GW_SW_HIDE);
    m_SellWnd.ShowWindow(GW_SW_NORMAL);
  } else if (page == 0) {
    m_nPage = 0;
    m_PurchaseWnd.ShowWindow(GW_SW_NORMAL);
    m_SellWnd.ShowWindow(GW_SW_HIDE);
    m_PurchaseWnd.RefreshPriceColors();
  }
  m_Tab.SetCurTab(page == 1 ? 1 : 0);
}

int CGWShopFrame::FindItemIndex(const CItemRecordCl* record) const {
  return record != nullptr ? m_MerchandiseList.FindIndexBySrcId(record->SrcId(), -1) : -1;
}

void CGWShopFrame::FillPurchaseList() {
  CGWShopItemViewCtrl& view = m_PurchaseWnd.ListView();
  view.DeleteAllItems();
  // The view was just emptied and AddItem appends, so a record's index in the view equals its
  // index in m_MerchandiseList. GetItem below relies on this.
  for (uint32_t i = 0; i < m_MerchandiseList.Count(); ++i) {
    const CItemRecordCl* item = m_MerchandiseList.GetAt(int(i));
    view.AddItem(int(i), 1, item->Base().m_dwIconIndex, 0, item->DisplayName().c_str(), 0,
                 static_cast<int>(item->Base().m_dwBuyPrice), 0, 0);
    view.GetItem(int(i))->m_dwNameColor = IsGreyed(*item) ? kGreyColor : kTextColor;
  }
  m_PurchaseWnd.RefreshPriceColors();
}
