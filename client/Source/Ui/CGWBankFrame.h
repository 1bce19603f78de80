// The bank: the items and money kept with a bank character. The server
// opens it with the contents (218) and clears it (220); money goes in and
// out through the keypad as money moves (97), items through drags as item
// requests (84). Closing it sends the leave request (225).
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWIconViewCtrl.h"
#include "CGWLayoutFrame.h"
#include "CGWMoneyBoxCtrl.h"
#include "CGWStaticText.h"
#include "CGWWhiteFrame.h"

#include "CItemListCl.h"

#include <cstddef>
#include <cstdint>

class CGWBankFrame : public CGWLayoutFrame {
 public:
  enum EInput { kNoInput = 0, kDeposit = 1, kWithdraw = 2, kWithdrawItem = 3 };
  static constexpr int32_t kInventoryWnd = 2, kBankWnd = 8;

  CGWBankFrame() = default;
  ~CGWBankFrame() override = default;

  int OnCreate(const CGWCreateParams* params) override;
  int OnClose() override;
  int OnDestroy() override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

  // 218: false for another character's message, a bank already holding
  // items, or item records that do not decode (the list then stays empty).
  bool RecvBankOpen(const uint8_t* pMsg, size_t uSize);
  void Open();
  // 220: everything forgotten.
  bool Close();
  void SetBankMoney(uint32_t amount);
  bool SetItemIcon(const t_ItemKey& key, int index, uint32_t iconIndex, int count, bool showCount,
                   const t_ItemKey& replace);
  bool RemoveItemIcon(const t_ItemKey& key);
  // The server's answers to the bank's requests: a copy of the item put in
  // at the index (an item of the same key replaced), an item taken out.
  void PutItem(int32_t index, const CItemRecordCl& item);
  void TakeItem(const t_ItemKey& key);
  int32_t GetMovableCount(const CItemListCl* pSrc, const CItemListCl* pDst, const t_ItemKey& key) const;
  int32_t GetDropCount(int32_t srcWnd, int32_t dstWnd, const t_ItemKey& key) const;
  bool CanDropFromInventory(int32_t srcWnd, const t_ItemKey& key) const;
  // The deposit and withdraw buttons: the keypad's upper limit, 0 when
  // nothing can move (with the refusal's sound and line).
  int32_t DepositLimit() const;
  int32_t WithdrawLimit() const;
  // The keypad's answer for the input running.
  void OnNumInput(uint32_t value);

  uint64_t NpcId() const { return m_NpcId; }
  int32_t BankMoney() const { return m_nBankMoney; }
  int32_t Capacity() const { return m_nCapacity; }
  const CItemListCl& BankList() const { return m_BankList; }
  CGWIconViewCtrl& ItemView() { return m_ItemView; }
  CGWButtonCtrl& DepositButton() { return m_DepositButton; }
  CGWButtonCtrl& WithdrawButton() { return m_WithdrawButton; }
  int InputMode() const { return m_nInputMode; }
  int32_t InputMax() const { return m_nInputMax; }
  CGWBase* NumInput() const { return m_pNumInput; }

 private:
  // The keypad for an input of 1 to max; false when it cannot be made.
  bool OpenNumInput(int mode, int32_t max, int32_t initial);

  int OnButton(CGWBase* sender);
  int OnIconMove(uintptr_t a, uintptr_t b);
  int OnDragOut(uintptr_t a, uintptr_t b);

  uint64_t m_NpcId = 0;
  bool m_bNumInput = false;
  int m_nInputMode = kNoInput;
  int32_t m_nInputMax = 0;
  int32_t m_nSrcSlot = 0, m_nDstSlot = 0;
  t_ItemKey m_DstKey, m_InputKey;
  CItemListCl m_BankList;
  int32_t m_nBankMoney = 0;
  int32_t m_nCapacity = 0;
  CGWStaticText m_TitleText;
  CGWWhiteFrame m_ViewFrame, m_BankMoneyFrame, m_MoneyFrame;
  CGWIconViewCtrl m_ItemView;
  CGWStaticText m_BankMoneyLabel, m_BankMoneyUnit, m_MoneyLabel, m_MoneyUnit;
  CGWMoneyBoxCtrl m_BankMoneyBox, m_MoneyBox;
  CGWButtonCtrl m_DepositButton, m_WithdrawButton, m_CloseButton;
  CGWBase* m_pNumInput = nullptr;
};
