// One visible cell of a header list as it is about to be drawn, offered to the owner first.
#pragma once

#include <win32.h>

#include <cstdint>

struct CGWHeaderCellInfo {
  int m_nRow = 0;
  int m_nColumn = 0;
  RECT m_rcCell{0, 0, 0, 0};  // screen coordinates
  RECT m_rcClip{0, 0, 0, 0};  // the visible part of the body
  uint32_t m_dwIconSet = 0;
  uint32_t m_dwIconId = 0;
  int m_nCellHeight = 0;
  int m_nIconWidth = 0;
  int m_nIconHeight = 0;
  uint32_t m_dwIconColor = 0xFFFFFFFF;
  const char16_t* m_pszText = nullptr;  // at most 255 characters
  uint32_t m_dwTextFormat = 0x100;
  uint32_t m_dwTextColor = 0;
  uint32_t m_dwReserved = 0;
  uint64_t m_qwData = 0;
  uint32_t m_dwAlign = 0;
  uint8_t m_bIsCheck = 0;
  uint8_t m_bCheckShown = 0;
  uint8_t m_bChecked = 0;
};
