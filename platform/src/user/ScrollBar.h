// A vertical scroll bar that a control draws inside its client area: an
// arrow button at each end and between them a thumb as long as the visible
// share of the lines. Used by the files of src/user only.
#pragma once

#include <win32.h>

namespace user {

class ScrollBar {
 public:
  static constexpr LONG kWidth = 17;

  enum Part { kNowhere, kLineUp, kLineDown, kPageUp, kPageDown, kThumb };

  // `first` of `total` lines shows at the top, `visible` of them fit.
  ScrollBar(const RECT& rect, int first, int visible, int total);
  // False when every line is visible: the bar shows no thumb and takes no clicks.
  bool Active() const;
  Part HitTest(POINT point) const;
  LONG ThumbTop() const;
  // The first line shown when the thumb's top is dragged to the height.
  int FirstForThumbTop(LONG top) const;
  void Paint(HDC dc) const;

 private:
  LONG TrackTop() const;
  LONG TrackLength() const;
  LONG ThumbLength() const;

  RECT m_rect;
  int m_first;
  int m_visible;
  int m_total;
};

}  // namespace user
