/*
 * Draws on the pixels behind a device context, whether a selected bitmap or a window's surface.
 * Open must succeed first, as it sets the record, row order, origin and clip that the rest depends
 * on. Each change to a pixel finds its address, reads it as 8-bit blue, green and red, alters
 * these and writes them back in the pixel's format. Fill clips to the bounds itself, while Blend
 * and Invert leave that to the caller.
 */
#include "Canvas.h"

#include "Bitmaps.h"
#include "DeviceContexts.h"

#include <algorithm>

namespace gdi {

// Rectangles that do not meet give left >= right or top >= bottom, not zeros. Spans 0..10 and
// 20..30 give left 20 and right 10, and a loop over that runs zero times.
RECT Intersect(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

bool Canvas::Open(HDC dc) {
  m_origin = POINT{0, 0};
  if (SelectedBitmap(dc, m_record, m_topDown)) {
    m_clip = RECT{0, 0, m_record.bmWidth, m_record.bmHeight};
    return true;
  }
  WindowTarget target;
  if (!OpenWindowTarget(dc, target)) return false;
  m_record = target.pixels;
  m_topDown = true;
  m_origin = target.origin;
  // The window's clip is also cut to the surface's size, so bounded drawing stays inside the pixel
  // memory.
  m_clip = Intersect(target.clip, RECT{0, 0, m_record.bmWidth, m_record.bmHeight});
  return true;
}

RECT Canvas::Bounds() const {
  return RECT{m_clip.left - m_origin.x, m_clip.top - m_origin.y, m_clip.right - m_origin.x,
              m_clip.bottom - m_origin.y};
}

void Canvas::Fill(const RECT& area, COLORREF colour) {
  const RECT r = Intersect(area, Bounds());
  for (LONG y = r.top; y < r.bottom; ++y) {
    for (LONG x = r.left; x < r.right; ++x) Blend(x, y, colour, 255);
  }
}

void Canvas::Blend(LONG x, LONG y, COLORREF colour, int coverage) {
  uint8_t* pixel = Pixel(x, y);
  uint8_t bgr[3];
  Read(pixel, bgr);
  const uint8_t source[3] = {GetBValue(colour), GetGValue(colour), GetRValue(colour)};
  // Works in signed ints, as the difference can be negative: from 200 toward 100 at coverage 128
  // it adds -50 and gives 150. Coverage 255 lands exactly on the colour.
  for (int c = 0; c < 3; ++c) bgr[c] = static_cast<uint8_t>(bgr[c] + (source[c] - bgr[c]) * coverage / 255);
  Write(pixel, bgr);
}

void Canvas::Invert(LONG x, LONG y) {
  uint8_t* pixel = Pixel(x, y);
  uint8_t bgr[3];
  Read(pixel, bgr);
  for (uint8_t& channel : bgr) channel = static_cast<uint8_t>(255 - channel);
  Write(pixel, bgr);
}

uint8_t* Canvas::Pixel(LONG x, LONG y) const {
  x += m_origin.x;
  y += m_origin.y;
  // Bottom-up bitmaps store the lowest row first: with height 10, y 0 is row 9 in memory.
  const LONG row = m_topDown ? y : m_record.bmHeight - 1 - y;
  return static_cast<uint8_t*>(m_record.bmBits) + static_cast<ptrdiff_t>(row) * m_record.bmWidthBytes +
         x * (m_record.bmBitsPixel / 8);
}

// 16-bit pixels are X1R5G5B5; 24 and 32-bit ones keep blue, green, red in their first bytes.
void Canvas::Read(const uint8_t* pixel, uint8_t bgr[3]) const {
  if (m_record.bmBitsPixel != 16) {
    std::copy_n(pixel, 3, bgr);
    return;
  }
  const int value = pixel[0] | pixel[1] << 8;
  for (int c = 0; c < 3; ++c) {
    const int five = (value >> (5 * c)) & 31;
    // Repeating the top bits spreads 0..31 over the full 0..255: 31 becomes 255 and 16 becomes
    // 132. Write's shift by 3 turns 132 back into 16, so an unchanged pixel keeps its colour.
    bgr[c] = static_cast<uint8_t>(five << 3 | five >> 2);
  }
}

void Canvas::Write(uint8_t* pixel, const uint8_t bgr[3]) const {
  if (m_record.bmBitsPixel != 16) {
    std::copy_n(bgr, 3, pixel);
    return;
  }
  const int value = (bgr[0] >> 3) | (bgr[1] >> 3) << 5 | (bgr[2] >> 3) << 10;
  pixel[0] = static_cast<uint8_t>(value);
  pixel[1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace gdi
