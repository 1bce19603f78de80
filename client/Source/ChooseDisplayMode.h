// The display mode a windowed/full-screen switch asks the graphics object for.
#pragma once

#include <cstdint>

namespace qvk {
class CNDxGraphics;
class CNGameProperty;
}  // namespace qvk

// What the graphics object's display change receives.
struct t_DisplayModeRequest {
  int32_t nMode = 0;  // 2 windowed, 3 full screen
  int32_t nWidth = 0;
  int32_t nHeight = 0;
  int32_t nDepth = 0;        // 16 or 32 bits
  int32_t nRefreshRate = 0;  // Hz; 0 the default
};

// Fills the request from the options (the standard size 800x600 when asked):
// in a window the saved size, shrunk to a standard size that fits the
// desktop; in full screen the chosen standard size when the full-screen
// adapter lists it in a usable format, else the next smaller one. False
// when an argument is missing.
bool ChooseDisplayMode(t_DisplayModeRequest* pOut, bool bStandardSize, bool bWindowed,
                       const qvk::CNDxGraphics* pGraphics, const qvk::CNGameProperty* pOptions);
