/*
 * Sets up the world window in the middle of the client area with a web button near the lower right
 * corner. Web-page clicks are handled first, other commands go to the base class, and the chosen
 * name is fetched through GetWorldName.
 */
#include "CGWndTtlWorldSelFrame.h"

#include "../MsgText.h"

#include <Bas_GNStr.h>

int CGWndTtlWorldSelFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWBaseFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  SetBkColor(kTtlFrameBack);
  const RECT rc = ClientRectOf(*this);
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  if (!CreateTtlButton(m_WebButton, this, kWebButton, 1900, w - 160, h - 36, 128, 24, kTtlButtonSkin))
    return GW_RESULT_FAIL;
  // An 800 by 600 client area puts the window at x 268, y 212.
  if (!m_WorldWnd.Create(GetUISystem(), GetMsgText(1906).c_str(), (w - 264) / 2, (h - 176) / 2, 264, 176,
                         kTtlInnerWndStyle, 0, this, this, CGWndTtlWorldSelWnd::kCtrlId, 0, 0))
    return GW_RESULT_FAIL;
  return GW_RESULT_HANDLED;
}

int CGWndTtlWorldSelFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (OpenTtlWebPage(code, a, kWebPage)) return GW_RESULT_HANDLED;
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}

// Replaces the whole string; a null pOut is ignored.
void CGWndTtlWorldSelFrame::GetWorldName(std::string* pOut) const {
  if (pOut != nullptr) *pOut = qvk::NToString(m_WorldWnd.GetWorldName());
}
