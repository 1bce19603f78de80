/*
 * Lets the owner steer a button that can be clicked or dragged: drawing, tooltips and drags work
 * from a record the owner may change through GWIBN_DRAWINFO. A left press goes through PressLeft
 * to StartDrag, which takes the mouse capture; moves then carry the image, and the release ends in
 * Drop, which tells a drop from a click. Losing the capture ends the drag with neither
 * notification. m_Drag holds the drag state, and m_nFlags passes part of it to the owner in the
 * record.
 */
#include "CGWIconBtnCtrl.h"

#include "CGWIconPainter.h"
#include "CGWImageSrcManager.h"
#include "CGWToolTipInfo.h"
#include "CGWUISystem.h"
#include "CGWViewportScope.h"

#include <Bas_GNStr.h>
#include <Sys_CNRect.h>

namespace {

constexpr uint32_t kLeftButton = 1;
constexpr uint32_t kRefused = 0x80000000u;
constexpr uint32_t kFrameImage = 20;
constexpr int kTextMax = 512;

uintptr_t Ptr(const void* p) {
  return reinterpret_cast<uintptr_t>(p);
}

// The right and bottom edges lie outside: between 100 and 132, x = 131 is a hit and x = 132 is
// not.
bool Inside(const RECT& rc, const POINT& pt) {
  return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

}  // namespace

CGWIconBtnCtrl::~CGWIconBtnCtrl() = default;

int CGWIconBtnCtrl::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  // Creation overwrites both fonts, so a different label or count font must be set afterwards.
  m_nLabelFont = m_nCountFont = GetFontID();
  return GW_RESULT_HANDLED;
}

void CGWIconBtnCtrl::SetIconInfo(uint32_t iconSet, uint32_t iconId, uint32_t overlayId,
                                 const char16_t* caption, int count, uint32_t user0, uint32_t user1) {
  m_dwIconSet = iconSet;
  m_dwIconId = iconId;
  m_dwOverlayId = overlayId;
  m_nCount = count;
  m_dwUser[0] = user0;
  m_dwUser[1] = user1;
  SetText(caption);
}

// Without an owner the 0 counts as consent: drawing goes on, a press is accepted and a drag query
// lifts the image.
int CGWIconBtnCtrl::Notify(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c) {
  return GetOwner() != nullptr ? PostNotify(GetOwner(), code, a, b, c, this) : 0;
}

int CGWIconBtnCtrl::FillDrawInfo(CGWIconBtnDrawInfo* info, char16_t (&caption)[512], char16_t (&label)[512]) {
  info->rect = ClientRectScreen();
  info->iconSet = m_dwIconSet;
  info->iconId = m_dwIconId;
  info->overlayId = m_dwOverlayId;
  info->count = m_nCount;
  // Screen coordinates, like the client rectangle: with the button at x = 100, an offset of 4 and
  // a width of 32, the icon runs from 104 to 136.
  const LONG left = info->rect.left + m_ptIconOffset.x, top = info->rect.top + m_ptIconOffset.y;
  info->iconRect = RECT{left, top, left + m_szIcon.cx, top + m_szIcon.cy};
  GetText(caption, kTextMax);
  qvk::NStrCopyW(label, m_strLabel.c_str(), kTextMax);
  // The record points into the caller's arrays, so it must not be kept after the caller returns.
  info->caption = caption;
  info->captionMax = kTextMax;
  info->label = label;
  info->labelMax = kTextMax;
  info->iconColor = m_dwIconColor;
  info->color2 = m_dwColor2;
  info->labelColor = m_dwLabelColor;
  info->countColor = m_dwCountColor;
  info->labelFont = m_nLabelFont;
  info->countFont = m_nCountFont;
  info->flags = m_nFlags;
  info->user[0] = m_dwUser[0];
  info->user[1] = m_dwUser[1];
  return Notify(GWIBN_DRAWINFO, 0, Ptr(info), 0);
}

int CGWIconBtnCtrl::OnDraw(CGWDrawContext* ctx, uint32_t) {
  const RECT& visible = VisibleClientRect();
  if (ctx == nullptr || qvk::CNRect(visible).IsRectEmpty()) return GW_RESULT_HANDLED;
  CGWViewportScope scope(ctx, visible);
  CGWIconBtnDrawInfo info{};
  char16_t caption[kTextMax], label[kTextMax];
  if (static_cast<uint32_t>(FillDrawInfo(&info, caption, label)) == kRefused) return GW_RESULT_HANDLED;
  // An owner that drew the button itself gets no GWIBN_POSTDRAW, and neither does one that refused
  // the record.
  if (Notify(GWIBN_PREDRAW, Ptr(ctx), Ptr(&info), 0) != 0) return GW_RESULT_HANDLED;
  DrawIcon(ctx, &info);
  if (GetExStyle() & GWIBS_EX_POSTDRAW) Notify(GWIBN_POSTDRAW, 0, 0, Ptr(ctx));
  return GW_RESULT_HANDLED;
}

int CGWIconBtnCtrl::DrawIcon(CGWDrawContext* ctx, CGWIconBtnDrawInfo* info) {
  if (ctx == nullptr || info == nullptr || qvk::CNRect(info->rect).IsRectEmpty()) return 0;
  if (m_bFrame && GetUISystem() != nullptr)
    GetUISystem()->GetImageSrc()->DrawImage(ctx, kFrameImage, &info->iconRect, nullptr);
  CGWIconPainter::DrawRecord(ctx, *info, m_dwCountBackColor, m_bCountBack, GetExStyle());
  return 1;
}

int CGWIconBtnCtrl::OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  // Left must be the only button in the mask, and no window may hold the capture; otherwise the
  // press starts no drag.
  if (buttons == kLeftButton && ui != nullptr && !m_Drag.IsDragging() && ui->GetCapture() == nullptr) {
    PressLeft();
  } else if (buttons != kLeftButton) {
    const POINT pt{x, y};
    if (Notify(GWIBN_OTHERDOWN, buttons, keys, Ptr(&pt)) == 1) return GW_RESULT_HANDLED;
  }
  return CGWBase::OnButtonDown(buttons, keys, x, y);
}

void CGWIconBtnCtrl::PressLeft() {
  if (static_cast<uint32_t>(Notify(GWIBN_PRESS, 0, 0, 0)) != kRefused) m_nFlags |= GWIBF_ACCEPTED;
  const bool clickDrag = (GetExStyle() & GWIBS_EX_CLICKDRAG) != 0;
  if ((GetExStyle() & GWIBS_EX_NODRAGQUERY) || (m_nFlags & GWIBF_NODRAG)) {
    if (clickDrag) StartDrag(false);
    return;
  }
  // Any answer but 0x80000000 lifts the image. After a refusal GWIBS_EX_CLICKDRAG still starts a
  // drag without one, because GWIBN_CLICK is sent only from Drop, which needs a running drag.
  if (static_cast<uint32_t>(Notify(GWIBN_DRAGQUERY, 0, 0, 0)) != kRefused)
    StartDrag(true);
  else if (clickDrag)
    StartDrag(false);
}

void CGWIconBtnCtrl::StartDrag(bool withImage) {
  CGWUISystem* ui = GetUISystem();
  // Tested again because the owner may have been notified since OnButtonDown looked.
  if (m_Drag.IsDragging() || ui == nullptr) return;
  const POINT mouse = ui->GetMousePos();
  POINT press = mouse;
  ScreenToClient(&press);
  CGWIconBtnDrawInfo info{};
  char16_t caption[kTextMax], label[kTextMax];
  FillDrawInfo(&info, caption, label);
  qvk::TNref_ptr<CGWDragIconImage> image;
  if (withImage) {
    // The negated client position leads from the mouse back to the button's corner: with the
    // button at (100, 50) and the mouse at (110, 58), the offset is (-10, -8). Icon, size and
    // count come from the record, so the owner's changes show in the image too.
    image = CGWIconDrag::MakeImage(mouse, {-press.x, -press.y}, info.iconSet, info.iconId, info.overlayId,
                                   info.iconRect, info.count, info.iconColor);
    m_nFlags |= GWIBF_IMAGEOUT;
  }
  m_Drag.Begin(this, image, !(GetExStyle() & GWIBS_EX_HIDDENIMAGE));
}

int CGWIconBtnCtrl::OnMouseMove(uint32_t keys, int x, int y) {
  if (m_Drag.IsDragging()) {
    POINT pt{x, y};
    ClientToScreen(&pt);
    m_Drag.MoveTo(pt);
    Notify(GWIBN_DRAGMOVE, 0, 0, 0);
  }
  return CGWBase::OnMouseMove(keys, x, y);
}

void CGWIconBtnCtrl::StopDrag() {
  m_Drag.End(this);
  m_nFlags &= ~GWIBF_IMAGEOUT;
}

void CGWIconBtnCtrl::Drop() {
  // Read before StopDrag, which releases the image. The drag and its capture are over before the
  // owner is notified.
  const bool withImage = m_Drag.HasImage();
  StopDrag();
  const bool inside = GetUISystem() != nullptr && Inside(ClientRectScreen(), GetUISystem()->GetMousePos());
  if (withImage) {
    // The owner hears of the drop even outside the button; an answer of 0 inside turns it into a
    // click as well.
    if (Notify(GWIBN_DROP, 0, inside ? 1 : 0, 0) == 0 && inside) Notify(GWIBN_CLICK, 0, 0, 0);
  } else if (inside) {
    Notify(GWIBN_CLICK, 0, 0, 0);
  }
}

int CGWIconBtnCtrl::OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) {
  if ((buttons & kLeftButton) && m_Drag.IsDragging()) Drop();
  if (buttons & ~kLeftButton) {
    const POINT pt{x, y};
    if (Notify(GWIBN_OTHERUP, buttons, keys, Ptr(&pt)) == 1) return GW_RESULT_HANDLED;
  }
  return CGWBase::OnButtonUp(buttons, keys, x, y);
}

int CGWIconBtnCtrl::OnButtonDblClk(uint32_t buttons, uint32_t keys, int x, int y) {
  const POINT pt{x, y};
  Notify(GWIBN_DBLCLK, buttons, keys, Ptr(&pt));
  return CGWBase::OnButtonDblClk(buttons, keys, x, y);
}

void CGWIconBtnCtrl::OnCaptureLost(CGWBase* window) {
  if (m_Drag.IsDragging()) StopDrag();
  CGWBase::OnCaptureLost(window);
}

int CGWIconBtnCtrl::OnToolTip(int event, uint32_t time, CGWBase* window) {
  if (window != this) return CGWBase::OnToolTip(event, time, window);
  if (event != CGWUISystem::kToolTipShow || GetUISystem() == nullptr) return GW_RESULT_HANDLED;
  CGWIconBtnDrawInfo info{};
  char16_t caption[kTextMax], label[kTextMax];
  // The text is read after the owner's answer, so window text set during GWIBN_DRAWINFO is shown,
  // while edits to the caption buffer are not.
  if (static_cast<uint32_t>(FillDrawInfo(&info, caption, label)) == kRefused || Text().empty())
    return GW_RESULT_HANDLED;
  CGWToolTipInfo tip;
  tip.Set(0, info.rect.left, info.rect.top, info.rect.right, info.rect.bottom, Text().c_str(), 0, 0, 0, 0, 0);
  GetUISystem()->ShowToolTip(&tip);
  return GW_RESULT_HANDLED;
}
