// What the shop's purchase and sell pages share: a title, the list in its
// white frame, and the page's basket.
#pragma once

#include "CGWBasketFrame.h"
#include "CGWShopItemViewCtrl.h"
#include "CGWStaticText.h"
#include "CGWWhiteFrame.h"

class CGWShopFrame;

class CGWShopPageWnd : public CGWBase {
 public:
  enum : uint32_t { kListId = 1001, kBasketId = 1002 };

  int OnCreate(const CGWCreateParams* params) override;

  void SetShopFrame(CGWShopFrame* shop) {
    m_pShopFrame = shop;
    m_Basket.SetShopFrame(shop);
  }
  CGWShopItemViewCtrl& ListView() { return m_ListView; }
  CGWBasketFrame& Basket() { return m_Basket; }
  // The list's double click and drop into the basket; the page's own rules
  // for one list index.
  virtual int AddToBasket(int index) = 0;

 protected:
  explicit CGWShopPageWnd(uint32_t titleMessage) : m_dwTitleMessage(titleMessage) {}
  // 59, 63 and the left double click shared by both pages; true when handled.
  bool OnListCommand(uint32_t code, uintptr_t a, uintptr_t b, int* result);
  // Whether the point (list view coordinates) lies on a row; the index or -1.
  int IndexAt(uintptr_t c) const { return m_ListView.ItemFromPoint(reinterpret_cast<const POINT*>(c)); }
  // A list row's item in the item information, as shop merchandise on the buy side.
  static void ShowMerchandiseInfo(const CItemRecordCl* item, int index);

  CGWStaticText m_TitleText;
  CGWWhiteFrame m_Frame;
  CGWShopItemViewCtrl m_ListView;
  CGWBasketFrame m_Basket;
  CGWShopFrame* m_pShopFrame = nullptr;

 private:
  uint32_t m_dwTitleMessage;
};
