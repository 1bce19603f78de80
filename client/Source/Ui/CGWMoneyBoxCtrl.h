// The amount of money shown inside a window, and the source of a money drag:
// a left press asks the owner, and when it agrees an image of the amount
// follows the mouse until the button is released, where the owner hears of it.
#pragma once

#include "CGWBase.h"
#include "CGWDragMoneyImage.h"
#include "CGWStaticText.h"

#include <Sys_TNref_ptr.h>

#include <cstdint>

// Notifications to the owner; b points to the point in the box's client coordinates.
constexpr uint32_t GW_NM_MONEY_BEGINDRAG = 1025;  // a = key flags; 0x80000000 refuses
constexpr uint32_t GW_NM_MONEY_DROP = 1026;       // a = 0
constexpr uint32_t GW_NM_MONEY_DRAGMOVE = 1027;   // a = key flags

class CGWMoneyBoxCtrl : public CGWBase {
 public:
  CGWMoneyBoxCtrl() = default;
  ~CGWMoneyBoxCtrl() override;

  /* 10 */ int OnCreate(const CGWCreateParams* params) override;
  /* 22 */ int OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) override;
  /* 23 */ int OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) override;
  /* 25 */ int OnMouseMove(uint32_t keys, int x, int y) override;
  /* 33 */ void OnCaptureLost(CGWBase* window) override;
  /* 63 */ int OnCancelMode() override;

  void SetMoney(int32_t amount);
  void SetTextColor(uint32_t argb) { m_Amount.SetTextColor(argb); }
  // Alpha 0: no background.
  void SetTextBackColor(uint32_t argb) { m_Amount.m_dwBackColor = argb; }

  const std::u16string& AmountText() const { return m_Amount.Text(); }
  bool IsDragging() const { return m_bDrag; }
  CGWDragMoneyImage* DragImage() const { return m_pDragImage.Get(); }

 private:
  void BeginDragMoney();
  void EndDragMoney();
  // Lets the drag image go and clears the drag, without telling the owner.
  void DropDragImage();
  CGWBase* NotifyTarget() const { return GetOwner() != nullptr ? GetOwner() : GetParent(); }

  CGWStaticText m_Amount;
  bool m_bDrag = false;
  POINT m_ptDragStart{0, 0};
  qvk::TNref_ptr<CGWDragMoneyImage> m_pDragImage;
};
