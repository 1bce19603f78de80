// The pixels a device context draws on: the DIB section selected into a
// memory context, or the part of a top-level window's surface that a window
// context covers. Coordinates are the context's own.
#pragma once

#include <win32.h>

#include <cstdint>

namespace gdi {

class Canvas {
 public:
  // False for a context with nothing to draw on (the screen, the stock bitmap).
  bool Open(HDC dc);
  // The area drawing may touch.
  RECT Bounds() const;
  // Fills the part of the area inside the bounds.
  void Fill(const RECT& area, COLORREF colour);
  // Moves the pixel toward the colour by coverage / 255; the point lies inside the bounds.
  void Blend(LONG x, LONG y, COLORREF colour, int coverage);
  // Inverts the pixel's colour; the point lies inside the bounds.
  void Invert(LONG x, LONG y);

 private:
  uint8_t* Pixel(LONG x, LONG y) const;
  void Read(const uint8_t* pixel, uint8_t bgr[3]) const;
  void Write(uint8_t* pixel, const uint8_t bgr[3]) const;

  BITMAP m_record{};
  bool m_topDown = false;
  POINT m_origin{};  // where the context's (0, 0) lies in the pixels
  RECT m_clip{};     // in the pixels' coordinates
};

// The rectangle both rectangles cover (empty when they do not meet).
RECT Intersect(const RECT& a, const RECT& b);

}  // namespace gdi
