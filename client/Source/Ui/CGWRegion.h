// A point-in-shape made of rectangles: the newest rectangle is the bounding
// one, and a point must lie in it and in one of the rectangles.
#pragma once

#include <win32.h>

#include <memory>
#include <vector>

class CGWRegion {
 public:
  virtual ~CGWRegion() = default;

  // Ignores an empty rectangle (false).
  bool AddRect(const RECT* rc);
  bool AddRectXYWH(int x, int y, int w, int h);
  // Moves every rectangle so that the bounding one starts at the point; -1 without rectangles.
  int MoveTo(const POINT* pt);
  // Every rectangle keeps its top-left and gets the size; -1 without rectangles.
  int SetSize(int w, int h);
  // The point, less the origin, lies in the bounding rectangle and in one of the rectangles.
  bool PtIn(const POINT* pt, const POINT* origin) const;
  const RECT& Bounds() const { return m_rcBounds; }

 private:
  RECT m_rcBounds{0, 0, 0, 0};
  std::unique_ptr<std::vector<RECT>> m_pRects;  // made by the first AddRect
};
