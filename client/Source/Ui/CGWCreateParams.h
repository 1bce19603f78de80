// What a window is created with; the creation slots may change it first.
#pragma once

#include <win32.h>

#include <cstdint>

class CGWBase;

struct CGWCreateParams {
  CGWBase* m_pParent = nullptr;
  CGWBase* m_pOwner = nullptr;
  RECT m_rcWindow{0, 0, 0, 0};  // screen coordinates
  uint32_t m_dwStyle = 0;
  uint32_t m_dwExStyle = 0;
  uint32_t m_dwCtrlID = 0;
  uint32_t m_dwParam = 0;
};
