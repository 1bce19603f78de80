/*
 * Paints the background and centres a fixed 572 by 565 making window in the client area; creation
 * fails when either the base or that window fails.
 */
#include "CGWndTtlCharaMakeFrame.h"

int CGWndTtlCharaMakeFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWBaseFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  SetBkColor(kTtlFrameBack);
  const RECT rc = ClientRectOf(*this);
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  if (!m_MakeWnd.Create(GetUISystem(), u"", (w - 572) / 2, (h - 565) / 2, 572, 565, kTtlInnerWndStyle, 0, this,
                        this, CGWndTtlCharaMakeWnd::kCtrlId, 0, 0))
    return GW_RESULT_FAIL;
  return GW_RESULT_HANDLED;
}
