/*
 * Draws the strip with the money amount and the trash picture, and answers whether a screen point
 * lies on the trash. OnCreate sets one trash rectangle in client coordinates, and both the drawing
 * and the drop test read it, so the picture and the area that takes a drop stay the same.
 */
#include "CGWInventoryUtlWnd.h"

#include "CGWImageSrcManager.h"
#include "CGWPtInRect.h"
#include "CGWUISystem.h"

namespace {

constexpr uint32_t kBackColor = 0x80808080;
constexpr RECT kTrash{8, 86, 72, 150};
constexpr uint32_t kChildStyle = 0x24;
constexpr uint32_t kFrameStyle = 0x10000024;
constexpr uint32_t kMoneyMark = 75;

}  // namespace

int CGWInventoryUtlWnd::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  SetBackColor(kBackColor);
  m_rcTrash = kTrash;
  CGWUISystem* ui = GetUISystem();
  if (!m_WhiteFrame.Create(ui, nullptr, 16, 8, 64, 20, kFrameStyle, 0, this, nullptr, 0, 0, 0) ||
      !m_MoneyBox.Create(ui, nullptr, 16, 10, 64, 20, kChildStyle, 0, this, nullptr, kMoneyBoxId, 0, 0)) {
    return GW_RESULT_FAIL;
  }
  m_MoneyBox.SetTextBackColor(0);
  m_MoneyBox.SetTextColor(0xFF000000);
  m_MoneyBox.SetMoney(0);
  return GW_RESULT_HANDLED;
}

bool CGWInventoryUtlWnd::IsOverTrashArea(const POINT& screen) const {
  POINT pt = screen;
  ScreenToClient(&pt);
  return GWPtInRect(m_rcTrash, pt);
}

int CGWInventoryUtlWnd::OnDraw(CGWDrawContext* ctx, uint32_t) {
  CGWUISystem* ui = GetUISystem();
  if (ctx == nullptr || ui == nullptr) return GW_RESULT_HANDLED;
  RECT trash = m_rcTrash;
  ClientToScreenRect(&trash);
  const RECT& c = ClientRectScreen();
  // A square of 16 by 16 at the left edge, 10 below the top, so it ends where the money box begins
  // at x 16.
  const RECT mark{c.left, c.top + 10, c.left + 16, c.top + 26};
  ui->GetImageSrc()->DrawImage(ctx, kTrashImage, &trash, &VisibleClientRect());
  ui->GetImageSrc()->DrawImage(ctx, kMoneyMark, &mark, &VisibleClientRect());
  return GW_RESULT_HANDLED;
}

int CGWInventoryUtlWnd::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  // Refused before the base class sees it, so the amount stays display only.
  if (code == GW_NM_MONEY_BEGINDRAG) return GW_RESULT_FAIL;
  return CGWBase::OnCommand(code, a, b, c, sender);
}
