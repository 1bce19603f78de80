// One line of a message text list, with its measures cached by the list.
#pragma once

#include <cstdint>
#include <string>

struct CGWMsgLine {
  uint32_t m_dwFontID = 0;   // 0: the list's window font
  std::u16string m_strText;  // line breaks split it into paragraphs
  uint32_t m_dwColor = 0;
  int m_nWidth = 0;  // widest paragraph or row; 0 until measured
  int m_nHeight = 0;
  int m_nParagraphs = 0;
  int m_nRows = 0;  // in the current layout
};
