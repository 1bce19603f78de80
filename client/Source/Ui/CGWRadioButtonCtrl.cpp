/*
 * Turns a left press and its release into a click reported to the owner. OnButtonDown starts a
 * captured press in m_Press, OnButtonUp ends it and reports only if the pointer is still inside,
 * and OnCaptureLost cancels it.
 */
#include "CGWRadioButtonCtrl.h"

#include "CGWCheckMark.h"
#include "CGWPtInRect.h"
#include "CGWViewportScope.h"

#include <Sys_CNRect.h>

namespace {

constexpr uint32_t kOn = 145;
const CGWSkinPartName kRadioParts[] = {
    {"GW_IMG_ID_RADIOBUTTON_OFF", 144}, {"GW_IMG_ID_RADIOBUTTON_ON", 145}, {"dummy", CGWSkinPartName::kEnd}};

}  // namespace

int CGWRadioButtonCtrl::LoadSkin(const char* bcvFile) {
  return LoadSkinImages(bcvFile, kRadioParts);
}

int CGWRadioButtonCtrl::OnCreate(const CGWCreateParams*) {
  // No base creation step: the button never gets scroll bars, and a skin that
  // cannot be read leaves it drawing without images.
  if (!(GetExStyle() & GWRBS_EX_OWNSKIN)) SetSkin("ui\\radiobtnctrl.bcv");
  return GW_RESULT_HANDLED;
}

int CGWRadioButtonCtrl::SetCheck(int state) {
  m_nCheck = state;
  return m_nCheck;
}

int CGWRadioButtonCtrl::OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  if (m_Press.Begin(this, buttons)) return GW_RESULT_HANDLED;
  return CGWBase::OnButtonDown(buttons, keys, x, y);
}

int CGWRadioButtonCtrl::OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) {
  // End clears the held flag before releasing the capture, so the capture loss this causes finds
  // no press in OnCaptureLost and leaves m_nCheck alone.
  if (!m_Press.End(this, buttons)) return CGWBase::OnButtonUp(buttons, keys, x, y);
  RECT rc;
  GetClientRect(&rc);
  if (!GWPtInRect(rc, POINT{x, y})) return GW_RESULT_HANDLED;
  // State 0 becomes 1 and 1 becomes 0, while a value such as 2 stays. Without the style bit the
  // owner is told the unchanged state.
  if (GetExStyle() & GWRBS_EX_AUTOCHECK) m_nCheck = m_nCheck == 0 ? 1 : m_nCheck == 1 ? 0 : m_nCheck;
  PostNotify(GetOwner(), GWRBN_CLICKED, GetCtrlID(), static_cast<uint32_t>(m_nCheck), 0, this);
  return GW_RESULT_HANDLED;
}

void CGWRadioButtonCtrl::OnCaptureLost(CGWBase* window) {
  // Only a press cut short resets the state, to 0 even if it was 1.
  if (m_Press.Drop()) m_nCheck = 0;
  CGWBase::OnCaptureLost(window);
}

int CGWRadioButtonCtrl::OnDraw(CGWDrawContext* ctx, uint32_t) {
  const RECT& visible = VisibleClientRect();
  if (ctx == nullptr || qvk::CNRect(visible).IsRectEmpty() || m_nCheck < 0 || m_nCheck > 1)
    return GW_RESULT_HANDLED;
  CGWViewportScope scope(ctx, visible);
  CGWCheckMark::Draw(ctx, this, m_nCheck == 1 ? kOn : 0, m_dwTextColor);
  return GW_RESULT_HANDLED;
}
