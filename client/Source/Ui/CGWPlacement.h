// A window's show state and rectangle, as saved and restored by its owner.
#pragma once

#include <win32.h>

#include <cstdint>

struct CGWPlacement {
  uint32_t m_dwState = 0;  // 0 hidden, 1 visible, 2 minimised
  RECT m_rcWindow{0, 0, 0, 0};
  POINT m_ptPos{0, 0};  // top-left corner; frames keep their minimised position here
};
