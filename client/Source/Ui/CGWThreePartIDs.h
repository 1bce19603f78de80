// The three image ids of a horizontal strip: left cap, stretched centre, right cap.
#pragma once

#include <cstdint>

struct CGWThreePartIDs {
  uint32_t m_nLeft = 2;
  uint32_t m_nCenter = 3;
  uint32_t m_nRight = 4;
};
