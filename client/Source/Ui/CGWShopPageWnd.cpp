/*
 * Builds what the shop pages share, a title, a framed item list and a basket beside it, and
 * handles presses and drops on the list. A drop ends in AddToBasket, which the sell page overrides
 * with its own rules.
 */
#include "CGWShopPageWnd.h"

#include "CGWUISystem.h"
#include "ItemWindowCommon.h"

#include "CUIRequestCl.h"
#include "MsgText.h"

int CGWShopPageWnd::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  CGWUISystem* ui = GetUISystem();
  m_Frame.m_nLook = 1;
  bool ok = m_TitleText.Create(ui, GetMsgText(m_dwTitleMessage).c_str(), 0, 0, 192, 22, 0x10000024, 0x60000,
                               this, this, 0, 0, 0);
  // Each step runs only if the ones before it succeeded, so the first failure fails the whole
  // page.
  ok = ok && m_Frame.Create(ui, nullptr, 0, 22, 192, 246, 0x10000024, 0, this, nullptr, 0, 0, 0);
  ok = ok && m_ListView.Create(ui, nullptr, 1, 22, 190, 245, 0x8000024, 0, this, this, kListId, 0, 0);
  ok = ok && m_Basket.Create(ui, 208, 0, 192, 267, this, this, kBasketId);
  return ok ? GW_RESULT_HANDLED : GW_RESULT_FAIL;
}

// True means the command is dealt with and the caller returns *result; false lets the caller go on
// with its own handling.
bool CGWShopPageWnd::OnListCommand(uint32_t code, uintptr_t a, uintptr_t b, int* result) {
  *result = GW_RESULT_HANDLED;
  switch (code) {
    case GWIVN_PRESS:
      itemwnd::PlaySound(GetUISystem(), 4);
      return true;
    case GWIVN_DROP: {
      if (itemwnd::RequestBusy()) {
        *result = GW_RESULT_FAIL;
        return true;
      }
      if (b == 1) return false;
      const POINT cursor = GetUISystem() != nullptr ? GetUISystem()->GetMousePos() : POINT{-1, -1};
      const RECT& rc = m_Basket.WindowRect();
      // The right and bottom edges do not count as inside; a drop elsewhere is handled but adds
      // nothing.
      if (cursor.x >= rc.left && cursor.x < rc.right && cursor.y >= rc.top && cursor.y < rc.bottom)
        AddToBasket(int(a));
      return true;
    }
    default:
      return false;
  }
}

void CGWShopPageWnd::ShowMerchandiseInfo(const CItemRecordCl* item, int index) {
  constexpr int32_t kMerchandise = 0x1000;
  constexpr uint32_t kBuySide = 1;
  if (item != nullptr) itemwnd::ShowItemInfo(item, kMerchandise, index, kBuySide);
}
