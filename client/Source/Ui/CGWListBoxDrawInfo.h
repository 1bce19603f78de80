// What a list box draws for one row, offered to its owner first.
#pragma once

#include <win32.h>

#include <cstdint>

struct CGWListBoxDrawInfo {
  static constexpr int kTextMax = 512;

  int m_nIndex = 0;
  RECT m_rcItem{0, 0, 0, 0};  // screen coordinates, clipped
  char16_t m_szText[kTextMax] = {};
  int m_nTextSize = kTextMax;
  uint32_t m_dwColor = 0;
  uint32_t m_dwFlags = 0;
  uint32_t m_dwWord1 = 0;
  uint32_t m_dwWord2 = 0;
};
