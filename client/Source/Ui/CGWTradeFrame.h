// The trade between the own character and another player: the own offer on
// the left, the partner's on the right. The server reports both offers
// (257) and ends the trade (255); the window sends the choices as the trade
// request (256: 2 confirm, 1 accept, 0 cancel) and money offers as money
// moves into the trade box.
#pragma once

#include "CGWBorder.h"
#include "CGWButtonCtrl.h"
#include "CGWCheckBoxCtrl.h"
#include "CGWIconViewCtrl.h"
#include "CGWLayoutFrame.h"
#include "CGWMoneyBoxCtrl.h"
#include "CGWStaticText.h"
#include "CGWUiSkinManager.h"
#include "CGWWhiteFrame.h"

#include "CItemListCl.h"
#include "ItemKey.h"

#include <cstddef>
#include <cstdint>

class CAskRecordCl;

class CGWTradeFrame : public CGWLayoutFrame {
 public:
  enum : uint32_t {
    kMyView = 1000,
    kPartnerView = 1001,
    kMoneyButton = 2500,
    kPartnerMoneyButton = 2501,
    kMyConfirm = 2502,
    kPartnerConfirm = 2503,
    kAccept = 2504,
    kCancel = 2505
  };
  // Sides of SetOfferedItem and SetItemIcon.
  static constexpr int kOwnSide = 16, kPartnerSide = 32;
  // Flag bytes of the own trade record.
  enum EFlag { kAccepted = 0, kCancelled = 1, kOwnConfirmed = 2, kPartnerConfirmed = 3 };

  CGWTradeFrame() = default;
  ~CGWTradeFrame() override = default;

  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int DrawSkinBackground(CGWDrawContext* ctx) override;

  // Both captions, money boxes and check boxes back to an open trade's start.
  void Reset(uint32_t dwTradeId);
  void SetNames(const char16_t* first, const char16_t* second);
  void MarkFirstConfirmed();
  void MarkSecondConfirmed();
  void SetSelfConfirmed() { MarkFirstConfirmed(); }
  void SetPartnerConfirmed() { MarkSecondConfirmed(); }
  // Both views emptied and the trade forgotten.
  void ClearItems();
  bool SetOfferedItem(int side, const t_ItemKey* key, int defaultIndex, uint32_t count, uint32_t value,
                      bool useValue, const t_ItemKey* before);
  bool SetItemIcon(int side, const t_ItemKey& key, int index, uint32_t iconIndex, int count, bool showCount,
                   const t_ItemKey& replace);
  // 257: the two offers, for the trade shown only.
  void RecvTradeContents(const uint8_t* pMsg, size_t uSize);

  uint32_t GetTradeId() const { return m_nTradeId; }
  const CItemListCl& MyList() const { return m_MyList; }
  const CItemListCl& PartnerList() const { return m_PartnerList; }
  CGWIconViewCtrl& View(int side) { return side == kOwnSide ? m_MyView : m_PartnerView; }
  int32_t MyMoney() const { return m_nMyMoney; }
  int32_t PartnerMoney() const { return m_nPartnerMoney; }
  CGWCheckBoxCtrl& ConfirmCheck(int side) {
    return side == kOwnSide ? m_MyConfirmCheck : m_PartnerConfirmCheck;
  }
  CGWButtonCtrl& Button(uint32_t id) { return id == kAccept ? m_AcceptButton : m_CancelButton; }
  const CGWMoneyBoxCtrl& MoneyBox(int side) const {
    return side == kOwnSide ? m_MyMoneyBox : m_PartnerMoneyBox;
  }
  CGWBase* NumInput() const { return m_pNumInput; }
  const CGWStaticText& NameText(int side) const {
    return side == kOwnSide ? m_MyNameText : m_PartnerNameText;
  }

 private:
  void SetMoney(CGWMoneyBoxCtrl& box, int32_t* pKept, int32_t amount);
  void EnableChoices(bool enable);
  int OnClick(uint32_t id);
  int OnItemInfo(uintptr_t b, CGWBase* sender);
  int OnRightPress(uintptr_t a, uintptr_t c, CGWBase* sender);
  // The item list of one of the two views, else null.
  const CItemListCl* ListOf(const CGWBase* view) const;
  // The item information's sources of the two sides.
  static constexpr int32_t kOwnSource = 16, kPartnerSource = 32;
  bool OpenMoneyInput();
  CAskRecordCl* Ask() const;

  uint32_t m_nTradeId = 0;
  CGWIconViewCtrl m_MyView, m_PartnerView;
  CGWMoneyBoxCtrl m_MyMoneyBox, m_PartnerMoneyBox;
  int32_t m_nMyMoney = 0, m_nPartnerMoney = 0;
  CGWStaticText m_MyNameText, m_PartnerNameText;
  CGWButtonCtrl m_MoneyButton, m_PartnerMoneyButton, m_AcceptButton, m_CancelButton;
  CGWCheckBoxCtrl m_MyConfirmCheck, m_PartnerConfirmCheck;
  CItemListCl m_MyList, m_PartnerList;
  CGWWhiteFrame m_Frames[4];
  CGWUiSkinManager m_Skin;
  CGWBase* m_pNumInput = nullptr;
  CGWBorder m_Separator;
};
