// The repair window a non-player character opens: every damaged item the
// player carries or wears with its fee, the money, and the repair request
// for the selected one. Closing it answers the server's selection.
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWLayoutFrame.h"
#include "CGWRepairItemCtrl.h"
#include "CGWStaticText.h"
#include "CGWWhiteFrame.h"

#include <cstdint>

class CGWRepair : public CGWLayoutFrame {
 public:
  static constexpr uint32_t kRepairId = 100, kEndId = 101;

  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

  void SetSelectContext(uint32_t a, uint32_t b) {
    m_dwSelectA = a;
    m_dwSelectB = b;
  }
  void Open();
  void Close();
  void RefreshList();
  bool CanRepair(int row) const;
  void RepairSelected();
  bool IsOpen() const { return m_bOpen != 0; }

  CGWRepairItemCtrl& ItemList() { return m_ItemList; }
  CGWButtonCtrl& RepairButton() { return m_RepairBtn; }
  const CGWStaticText& MoneyText() const { return m_MoneyText; }

 private:
  void PlaySound(int id);

  CGWRepairItemCtrl m_ItemList;
  CGWButtonCtrl m_EndBtn;
  CGWButtonCtrl m_RepairBtn;
  CGWWhiteFrame m_MoneyFrame;
  CGWStaticText m_MoneyText;
  uint32_t m_dwSelectA = 0;
  uint32_t m_dwSelectB = 0;
  uint8_t m_bOpen = 0;
  CGWStaticText m_Labels[3];
  CGWWhiteFrame m_ListFrame;
};
