/*
 * Tests points against a list of rectangles, with the bounds as a first filter. Since AddRect sets
 * the bounds to the newest rectangle and not to the union, a point that lies only in an older one
 * is outside.
 */
#include "CGWRegion.h"

#include <algorithm>

namespace {

bool Contains(const RECT& rc, LONG x, LONG y) {
  // Right and bottom are exclusive: a span from 0 to 10 holds 0 and 9 but not 10.
  return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
}

}  // namespace

bool CGWRegion::AddRect(const RECT* rc) {
  // Sorts the corners, so a negative size works too: x 10 with width -4 becomes 6 to 10.
  RECT r{std::min(rc->left, rc->right), std::min(rc->top, rc->bottom), std::max(rc->left, rc->right),
         std::max(rc->top, rc->bottom)};
  if (r.left == r.right || r.top == r.bottom) return false;
  if (!m_pRects) m_pRects = std::make_unique<std::vector<RECT>>();
  m_pRects->push_back(r);
  m_rcBounds = r;
  return true;
}

bool CGWRegion::AddRectXYWH(int x, int y, int w, int h) {
  const RECT rc{x, y, x + w, y + h};
  return AddRect(&rc);
}

int CGWRegion::MoveTo(const POINT* pt) {
  if (!m_pRects) return -1;
  // The shift is taken from the bounds before they move. Bounds at 30 sent to 50 move everything
  // by 20, which keeps the rectangles' distances.
  const LONG dx = pt->x - m_rcBounds.left;
  const LONG dy = pt->y - m_rcBounds.top;
  const auto move = [dx, dy](RECT& r) { r.left += dx, r.right += dx, r.top += dy, r.bottom += dy; };
  move(m_rcBounds);
  std::for_each(m_pRects->begin(), m_pRects->end(), move);
  return 0;
}

int CGWRegion::SetSize(int w, int h) {
  if (!m_pRects) return -1;
  m_rcBounds.right = m_rcBounds.left + w;
  m_rcBounds.bottom = m_rcBounds.top + h;
  for (RECT& r : *m_pRects) r.right = r.left + w, r.bottom = r.top + h;
  return 0;
}

bool CGWRegion::PtIn(const POINT* pt, const POINT* origin) const {
  if (!m_pRects || m_rcBounds.left >= m_rcBounds.right || m_rcBounds.top >= m_rcBounds.bottom) return false;
  const LONG x = pt->x - origin->x;
  const LONG y = pt->y - origin->y;
  if (!Contains(m_rcBounds, x, y)) return false;
  return std::any_of(m_pRects->begin(), m_pRects->end(), [&](const RECT& r) { return Contains(r, x, y); });
}
