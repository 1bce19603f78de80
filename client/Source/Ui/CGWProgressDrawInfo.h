// What a progress bar paints, filled before painting and offered to its owner
// (rectangles in screen coordinates).
#pragma once

#include <win32.h>

#include <cstdint>

struct CGWProgressDrawInfo {
  RECT m_rcClip;   // the visible client rectangle
  RECT m_rcWhole;  // the client rectangle
  RECT m_rcBar;    // the filled part
  uint32_t m_dwBackColor;
  uint32_t m_dwBarColor;
};
