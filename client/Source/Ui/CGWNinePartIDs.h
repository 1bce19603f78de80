// The ten image ids of a framed box: corners, edges, the bottom-right corner
// without the resize grip, and the centre; by default the window border parts.
#pragma once

#include <cstdint>

struct CGWNinePartIDs {
  uint32_t m_nTopLeft = 7;
  uint32_t m_nTop = 8;
  uint32_t m_nTopRight = 9;
  uint32_t m_nLeft = 10;
  uint32_t m_nRight = 11;
  uint32_t m_nBottomLeft = 12;
  uint32_t m_nBottom = 13;
  uint32_t m_nBottomRight = 14;
  uint32_t m_nBottomRightNoGrip = 15;
  uint32_t m_nCenter = 16;
};
