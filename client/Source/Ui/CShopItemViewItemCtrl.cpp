/*
 * Builds and fills one shop row: OnCreate lays out the icon, name, price and unit from the client
 * width, and SetItem copies a record and shows it. The copy lets Item() answer without the
 * caller's record staying alive.
 */
#include "CShopItemViewItemCtrl.h"

#include "CGWUISystem.h"
#include "ItemWindowCommon.h"

namespace {

constexpr uint32_t kGrey = 0xFF808080;

}  // namespace

int CShopItemViewItemCtrl::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  RECT rc;
  GetClientRect(&rc);
  m_nWidth = rc.right - rc.left;
  m_nHeight = rc.bottom - rc.top;
  const int w = m_nWidth, h = m_nHeight;
  CGWUISystem* ui = GetUISystem();
  bool ok = CreateIconRow(w, h);
  ok = ok && m_NameText.Create(ui, nullptr, 38, 4, w - 38, 19, 0x10000024, 0x10100, this, this, 0, 0, 0);
  // The price ends 8 pixels before the unit: at a width of 200 it spans 38 to 142 and the unit
  // starts at 150.
  ok = ok && m_PriceText.Create(ui, nullptr, 38, 23, w - 96, 19, 0x10000024, 0x200, this, this, 0, 0, 0);
  ok = ok && m_UnitText.Create(ui, u"ペルツ", w - 50, 23, 50, 19, 0x10000024, 0x100, this, this, 0, 0, 0);
  if (!ok) return GW_RESULT_FAIL;
  for (CGWStaticText* text : {&m_NameText, &m_PriceText, &m_UnitText})
    text->SetTextColor(CShopItemViewItem::kDefaultColor);
  return GW_RESULT_HANDLED;
}

int CShopItemViewItemCtrl::OnResize(int w, int h) {
  CGWBase::OnResize(w, h);
  m_nWidth = w;
  m_nHeight = h;
  // A resize may come before OnCreate has made the text, hence the test.
  if (m_NameText.IsCreated()) m_NameText.SetSize(w - 38, 19);
  return GW_RESULT_HANDLED;
}

void CShopItemViewItemCtrl::SetItem(const CShopItemViewItem* item) {
  if (item == nullptr) {
    m_Item = CShopItemViewItem();
    m_IconView.DeleteAllItems();
    m_NameText.ClearText();
    m_PriceText.ClearText();
    return;
  }
  // Assign clears the selected mark, so the row does not take over the selection of its source.
  m_Item.Assign(*item);
  ShowIcon(item->m_nIconFlag, item->m_nIconIndex, item->m_strName, item->m_nCount);
  // A price of zero or less shows dashes, and grey replaces both of the record's colours.
  if (item->m_nPrice > 0) {
    m_NameText.SetTextAndColor(item->m_strName.c_str(), item->m_dwNameColor);
    m_PriceText.SetTextAndColor(itemwnd::Digits(item->m_nPrice).c_str(), item->m_dwPriceColor);
  } else {
    m_NameText.SetTextAndColor(item->m_strName.c_str(), kGrey);
    m_PriceText.SetTextAndColor(u"---", kGrey);
  }
}
