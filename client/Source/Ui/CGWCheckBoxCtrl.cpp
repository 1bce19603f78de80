#include "CGWCheckBoxCtrl.h"

#include "CGWOwnerDraw.h"
#include "CGWPtInRect.h"

#include <ZivA_CNFont.h>

#include <algorithm>

namespace {

constexpr int kCaptionMeasured = 255;  // characters of the caption that widen the click area
constexpr int kBoxAllowance = 24;      // the box and its gap, left of the caption

}  // namespace

int CGWCheckBoxCtrl::OnCreate(const CGWCreateParams*) {
  // The base creation step is left out on purpose: a check box never gets scroll bars.
  if (!(GetExStyle() & GWCHS_EX_OWNSKIN)) SetSkin("ui\\checkboxctrl.bcv");
  return GW_RESULT_HANDLED;
}

int CGWCheckBoxCtrl::SetCheck(int state) {
  m_nCheck = state;
  return m_nCheck;
}

int CGWCheckBoxCtrl::OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  if (IsEnabledAndVisible() && m_Press.Begin(this, buttons)) return GW_RESULT_HANDLED;
  return CGWBase::OnButtonDown(buttons, keys, x, y);
}

int CGWCheckBoxCtrl::OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) {
  if (!m_Press.End(this, buttons)) return CGWBase::OnButtonUp(buttons, keys, x, y);
  if (!InClickArea(x, y)) return GW_RESULT_HANDLED;
  const bool autoCheck = (GetExStyle() & GWCHS_EX_AUTOCHECK) != 0;
  if (autoCheck) m_nCheck = NextState();
  if (IsEnabledAndVisible()) {
    PostNotify(GetOwner(), GWCHN_CLICKED, GetCtrlID(), autoCheck ? static_cast<uint32_t>(m_nCheck) : 0, 0,
               this);
  }
  return GW_RESULT_HANDLED;
}

bool CGWCheckBoxCtrl::InClickArea(int x, int y) {
  RECT area;
  GetClientRect(&area);
  if (!(GetExStyle() & GWCHS_EX_PUSHLIKE)) {
    area.right = area.left + CaptionWidth() + kBoxAllowance;
  }
  return GWPtInRect(area, POINT{x, y});
}

int CGWCheckBoxCtrl::CaptionWidth() const {
  qvk::CNFont* font = GetWindowFont();
  if (font == nullptr || Text().empty()) return 0;
  int width = 0;
  font->GetTextExtentW(Text().c_str(), std::min(static_cast<int>(Text().size()), kCaptionMeasured), 0, &width,
                       nullptr);
  return width;
}

int CGWCheckBoxCtrl::NextState() const {
  switch (m_nCheck) {
    case 0:
      return 1;
    case 1:
      return (GetExStyle() & GWCHS_EX_3STATE) ? 2 : 0;
    case 2:
      return 0;
    default:
      return m_nCheck;
  }
}

void CGWCheckBoxCtrl::OnCaptureLost(CGWBase* window) {
  m_Press.Drop();
  CGWBase::OnCaptureLost(window);
}

int CGWCheckBoxCtrl::OnDraw(CGWDrawContext* ctx, uint32_t value) {
  if (GWPostOwnerDraw(this, GWCHN_OWNERDRAW, ctx, value, 0)) return GW_RESULT_HANDLED;
  return CGWBase::OnDraw(ctx, value);
}

int CGWCheckBoxCtrl::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (a != GetCtrlID()) return GW_RESULT_FAIL;
  m_nCheck = static_cast<int>(b);
  return CGWBase::OnCommand(code, a, b, c, sender);
}
