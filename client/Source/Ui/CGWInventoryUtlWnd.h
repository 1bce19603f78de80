// The strip at the inventory's left: the money mark and amount, and the trash
// area onto which items are dragged to destroy them. Money is never dragged
// out of it.
#pragma once

#include "CGWBase.h"
#include "CGWMoneyBoxCtrl.h"
#include "CGWWhiteFrame.h"

#include <win32.h>

#include <cstdint>

class CGWInventoryUtlWnd : public CGWBase {
 public:
  static constexpr uint32_t kMoneyBoxId = 100;
  static constexpr uint32_t kTrashImage = 36;

  CGWInventoryUtlWnd() = default;
  ~CGWInventoryUtlWnd() override = default;

  /* 10 */ int OnCreate(const CGWCreateParams* params) override;
  /* 50 */ int OnResize(int w, int h) override { return CGWBase::OnResize(w, h), GW_RESULT_HANDLED; }
  /* 54 */ int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  /* 56 */ int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

  // A screen point over the trash area (left and top inclusive).
  bool IsOverTrashArea(const POINT& screen) const;
  void SetMoney(int32_t amount) { m_MoneyBox.SetMoney(amount); }
  CGWMoneyBoxCtrl& MoneyBox() { return m_MoneyBox; }

 private:
  RECT m_rcTrash{0, 0, 0, 0};  // client coordinates
  CGWMoneyBoxCtrl m_MoneyBox;
  CGWWhiteFrame m_WhiteFrame;
};
