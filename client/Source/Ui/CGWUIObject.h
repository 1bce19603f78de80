// The nine non-client parts of a window: 0 caption, 1 caption text box,
// 2 close box, 3 minimise box, 4 normalise box, 5-8 left, right, top and
// bottom edges.
#pragma once

#include "CGWUIParts.h"

#include <win32.h>

enum GWPart {
  GW_PART_CAPTION = 0,
  GW_PART_CAPTIONTEXT = 1,
  GW_PART_CLOSE = 2,
  GW_PART_MINIMIZE = 3,
  GW_PART_NORMALIZE = 4,
  GW_PART_EDGE_LEFT = 5,
  GW_PART_EDGE_RIGHT = 6,
  GW_PART_EDGE_TOP = 7,
  GW_PART_EDGE_BOTTOM = 8,
};

class CGWUIObject {
 public:
  static constexpr int kParts = 9;

  virtual ~CGWUIObject() = default;

  bool SetPart(int part, int x, int y, int w, int h, bool anchorLeft, bool anchorTop, bool hitEnabled);
  void SetPartSize(int part, int w, int h) { m_Parts[part].SetSize(w, h); }
  void MovePart(int part, const POINT* pt) { m_Parts[part].MoveRegion(pt->x, pt->y); }
  void GetPartRect(int part, RECT* out, const RECT* window) const { m_Parts[part].GetRect(out, window); }
  bool HitPart(int part, const POINT* pt, const RECT* window) const {
    return m_Parts[part].HitTest(*pt, window);
  }
  CGWUIParts& Part(int part) { return m_Parts[part]; }

 private:
  CGWUIParts m_Parts[kParts];
};
