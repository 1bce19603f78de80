/*
 * Keeps one window part as a rectangle relative to a window corner and converts it to screen
 * coordinates on demand. Base picks the corner from the anchor flags, and GetRect and HitTest both
 * start from it.
 */
#include "CGWUIParts.h"

void CGWUIParts::Set(int l, int t, int r, int b, bool anchorLeft, bool anchorTop) {
  m_rcPart = {l, t, r, b};
  m_bAnchorLeft = anchorLeft;
  m_bAnchorTop = anchorTop;
  m_Region.AddRect(&m_rcPart);
}

void CGWUIParts::SetSize(int w, int h) {
  m_rcPart.right = m_rcPart.left + w;
  m_rcPart.bottom = m_rcPart.top + h;
  m_Region.SetSize(w, h);
}

void CGWUIParts::MoveRegion(int x, int y) {
  const POINT pt{x, y};
  m_Region.MoveTo(&pt);
}

POINT CGWUIParts::Base(const RECT* window) const {
  return {m_bAnchorLeft ? window->left : window->right, m_bAnchorTop ? window->top : window->bottom};
}

void CGWUIParts::GetRect(RECT* out, const RECT* window) const {
  const POINT base = Base(window);
  // Anchored right with left -20 and width 16, on a window whose right edge is 300, the part spans
  // 280 to 296.
  out->left = m_rcPart.left + base.x;
  out->top = m_rcPart.top + base.y;
  out->right = out->left + (m_rcPart.right - m_rcPart.left);
  out->bottom = out->top + (m_rcPart.bottom - m_rcPart.top);
}

bool CGWUIParts::HitTest(POINT pt, const RECT* window) const {
  const POINT base = Base(window);
  // A non-empty hit rectangle takes the place of the region; its right and bottom edges are
  // exclusive.
  if (m_rcHit.left < m_rcHit.right && m_rcHit.top < m_rcHit.bottom) {
    const LONG x = pt.x - base.x;
    const LONG y = pt.y - base.y;
    return x >= m_rcHit.left && x < m_rcHit.right && y >= m_rcHit.top && y < m_rcHit.bottom;
  }
  return m_bHitEnabled && m_Region.PtIn(&pt, &base);
}
