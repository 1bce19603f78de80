/*
 * Draws a button from two image parts, picked by the button state, after the base class has drawn
 * its own. Both images are loaded in the constructor, and the size of the part, not of the
 * control, sets the size drawn.
 */
#include "CGWVMBFPushButton.h"

#include <Sys_CNRect.h>

CGWVMBFPushButton::CGWVMBFPushButton(const char* pszNormal, const RECT& normal, const char* pszPressed,
                                     const RECT& pressed)
    : m_rcNormal(normal), m_rcPressed(pressed) {
  m_Normal.Load(pszNormal, 0, true);
  m_Pressed.Load(pszPressed, 0, true);
}

CGWVMBFPushButton::~CGWVMBFPushButton() {
  if (IsCreated()) DestroyWindow();
}

int CGWVMBFPushButton::DrawNonClient(CGWDrawContext* ctx, uint32_t word) {
  const int result = CGWButtonCtrl::DrawNonClient(ctx, word);
  if (ctx == nullptr || qvk::CNRect(ClientRectScreen()).IsRectEmpty() || IsVisibleRectEmpty()) return result;
  const RECT& c = ClientRectScreen();
  // Other states get no image, just the base drawing.
  if (GetState() == kUp) {
    const RECT dst{c.left, c.top, c.left + m_rcNormal.right - m_rcNormal.left, c.top + m_rcNormal.bottom - m_rcNormal.top};
    m_Normal.Draw(ctx, &dst, &VisibleClientRect(), &m_rcNormal);
  } else if (GetState() == kPressedIn) {
    const RECT dst{c.left, c.top, c.left + m_rcPressed.right - m_rcPressed.left,
                   c.top + m_rcPressed.bottom - m_rcPressed.top};
    m_Pressed.Draw(ctx, &dst, &VisibleClientRect(), &m_rcPressed);
  }
  return result;
}
