/*
 * Computes the geometry of a scroll bar from a rectangle and line counts, and draws it. Painting
 * and hit testing use the same track and thumb sums, so a click meets what is on screen. ThumbTop
 * turns the first line into a height, and FirstForThumbTop turns a dragged height back into a
 * line. An object keeps no drag state and has no setters, so a new position takes a new object.
 */
#include "ScrollBar.h"

#include "ControlPaint.h"

#include <algorithm>

namespace user {
namespace {

constexpr LONG kMinimumThumb = 8;

bool Inside(const RECT& rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

void PaintButton(HDC dc, RECT rect, bool down, bool active) {
  FillSystem(dc, rect, COLOR_BTNFACE);
  // BF_ADJUST shrinks the rectangle to inside the edge, where the arrow then goes.
  DrawEdge(dc, &rect, EDGE_RAISED, BF_RECT | BF_ADJUST);
  DrawArrow(dc, rect, down, GetSysColor(active ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
}

}  // namespace

// Counts below 1 are raised to 1, which keeps the division by m_total valid.
ScrollBar::ScrollBar(const RECT& rect, int first, int visible, int total)
    : m_rect(rect), m_first(first), m_visible(std::max(1, visible)), m_total(std::max(1, total)) {}

bool ScrollBar::Active() const {
  return m_total > m_visible && TrackLength() > 0;
}

LONG ScrollBar::TrackTop() const {
  return m_rect.top + kWidth;
}

LONG ScrollBar::TrackLength() const {
  return std::max<LONG>(0, m_rect.bottom - m_rect.top - 2 * kWidth);
}

LONG ScrollBar::ThumbLength() const {
  // On a track of 100, 10 of 50 lines give a thumb of 20; 10 of 1000 would give 1 and are raised
  // to the minimum of 8.
  const LONG share = static_cast<LONG>(static_cast<long long>(TrackLength()) * m_visible / m_total);
  return std::min(TrackLength(), std::max(kMinimumThumb, share));
}

LONG ScrollBar::ThumbTop() const {
  const int last = m_total - m_visible;
  const LONG room = TrackLength() - ThumbLength();
  return TrackTop() + (last > 0 ? static_cast<LONG>(static_cast<long long>(room) * m_first / last) : 0);
}

int ScrollBar::FirstForThumbTop(LONG top) const {
  const int last = m_total - m_visible;
  const LONG room = TrackLength() - ThumbLength();
  if (room <= 0 || last <= 0) return 0;
  const LONG along = std::clamp<LONG>(top - TrackTop(), 0, room);
  // Adding half the room rounds to the nearest line: 21 along gives (840 + 40) / 80 = 11.
  return static_cast<int>((static_cast<long long>(along) * last + room / 2) / room);
}

ScrollBar::Part ScrollBar::HitTest(POINT point) const {
  if (!Active() || !Inside(m_rect, point)) return kNowhere;
  if (point.y < TrackTop()) return kLineUp;
  if (point.y >= TrackTop() + TrackLength()) return kLineDown;
  if (point.y < ThumbTop()) return kPageUp;
  return point.y < ThumbTop() + ThumbLength() ? kThumb : kPageDown;
}

void ScrollBar::Paint(HDC dc) const {
  const bool active = Active();
  PaintButton(dc, RECT{m_rect.left, m_rect.top, m_rect.right, TrackTop()}, false, active);
  PaintButton(dc, RECT{m_rect.left, TrackTop() + TrackLength(), m_rect.right, m_rect.bottom}, true, active);
  FillSystem(dc, RECT{m_rect.left, TrackTop(), m_rect.right, TrackTop() + TrackLength()}, COLOR_SCROLLBAR);
  if (!active) return;
  RECT thumb{m_rect.left, ThumbTop(), m_rect.right, ThumbTop() + ThumbLength()};
  FillSystem(dc, thumb, COLOR_BTNFACE);
  DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
}

}  // namespace user
