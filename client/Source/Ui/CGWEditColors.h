// The colours an edit draws its text, selection and caret in.
#pragma once

#include <cstdint>

struct CGWEditColors {
  uint32_t m_dwText = 0xFF000000;  // also the completion, and the caret while the input method is off
  uint32_t m_dwSelText = 0xFFFFFFFF;
  uint32_t m_dwSelBack = 0x800000FF;   // while the edit has the focus
  uint32_t m_dwSelBack2 = 0x80808080;  // otherwise
  uint32_t m_dwIMECaret = 0xFF3DE3E3;  // the caret while the input method is on
};
