// The shop: the server opens it with the merchandise (214) and clears it
// (216); a purchase page and a sell page, each with its basket. Closing it
// sends the leave request (224).
#pragma once

#include "CGWLayoutFrame.h"
#include "CGWPurchaceWnd.h"
#include "CGWSellWnd.h"
#include "CGWTabCtrl.h"

#include "CItemListCl.h"

#include <cstddef>
#include <cstdint>

class CGWShopFrame : public CGWLayoutFrame {
 public:
  enum : uint32_t { kTabId = 100, kPurchaseId = 101, kSellId = 102 };

  CGWShopFrame() = default;
  ~CGWShopFrame() override = default;

  int OnCreate(const CGWCreateParams* params) override;
  int OnClose() override;
  int OnResize(int w, int h) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

  // 214: false for a message that is not the own character's or names an
  // unknown shop, and for a record run that does not decode.
  bool RecvShopOpen(const uint8_t* pMsg, size_t uSize);
  void Show(int page);
  // 216: the shop forgotten.
  bool Close();
  // The own items or money changed.
  void Refresh();
  void SelectPage(int page);
  int FindItemIndex(const CItemRecordCl* record) const;
  void FillPurchaseList();

  uint64_t NpcId() const { return m_NpcId; }
  float BuyRate() const { return m_fBuyRate; }
  float SellRate() const { return m_fSellRate; }
  int Page() const { return m_nPage; }
  const CItemListCl& Merchandise() const { return m_MerchandiseList; }
  CGWPurchaceWnd& PurchasePage() { return m_PurchaseWnd; }
  CGWSellWnd& SellPage() { return m_SellWnd; }

 private:
  uint64_t m_NpcId = 0;
  float m_fBuyRate = 1.0f;
  float m_fSellRate = 1.0f;
  int m_nPage = 0;
  CItemListCl m_MerchandiseList;
  CGWTabCtrl m_Tab;
  CGWPurchaceWnd m_PurchaseWnd;
  CGWSellWnd m_SellWnd;
};
