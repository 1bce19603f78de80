// One non-client part of a window: an offset and size anchored to the
// window rectangle's left or right and top or bottom, and its hit shape.
#pragma once

#include "CGWRegion.h"

#include <win32.h>

class CGWUIParts {
 public:
  virtual ~CGWUIParts() = default;

  void Set(int l, int t, int r, int b, bool anchorLeft, bool anchorTop);
  void SetSize(int w, int h);
  void MoveRegion(int x, int y);
  void SetHitRect(int x, int y, int w, int h) { m_rcHit = {x, y, x + w, y + h}; }
  // The part's screen rectangle on a window rectangle.
  void GetRect(RECT* out, const RECT* window) const;
  bool HitTest(POINT pt, const RECT* window) const;
  void SetHitEnabled(bool on) { m_bHitEnabled = on; }

 private:
  POINT Base(const RECT* window) const;

  RECT m_rcPart{0, 0, 0, 0};
  RECT m_rcHit{0, 0, 0, 0};
  CGWRegion m_Region;
  bool m_bHitEnabled = true;
  bool m_bAnchorLeft = true;
  bool m_bAnchorTop = true;
};
