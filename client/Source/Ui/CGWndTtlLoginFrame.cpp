/*
 * Places the login window and the web button by the client size at creation, then passes login
 * data through to the window. Web-page clicks are taken first and other commands go to the base
 * class.
 */
#include "CGWndTtlLoginFrame.h"

#include "../MsgText.h"

int CGWndTtlLoginFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWBaseFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  SetBkColor(kTtlFrameBack);
  const RECT rc = ClientRectOf(*this);
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  if (!CreateTtlButton(m_WebButton, this, kWebButton, 1940, w - 204, h - 36, 172, 24, kTtlButtonSkin))
    return GW_RESULT_FAIL;
  // Centred: a client width of 800 gives x = (800 - 350) / 2 = 225.
  if (!m_LoginWnd.Create(GetUISystem(), GetMsgText(1909).c_str(), (w - 350) / 2, (h - 203) / 2, 350, 203,
                         kTtlInnerWndStyle, 0, this, this, CGWndTtlLoginWnd::kCtrlId, 0, 0))
    return GW_RESULT_FAIL;
  return GW_RESULT_HANDLED;
}

int CGWndTtlLoginFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (OpenTtlWebPage(code, a, kWebPage)) return GW_RESULT_HANDLED;
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}
