// The desktop's display mode, as the application reads it at start-up.
#pragma once

#include <cstdint>

namespace qvk {

struct t_NDisplayInfo {
  int32_t m_nWidth = 0;
  int32_t m_nHeight = 0;
  int32_t m_nBitsPerPixel = 0;
  int32_t m_nRefreshRate = 0;  // hertz; 0 when it could not be read
};

// Fills the record; false (refresh rate 0) when the system version could not
// be read. Size and depth are filled in any case.
bool NGetDisplayInfo(t_NDisplayInfo& info);

}  // namespace qvk
