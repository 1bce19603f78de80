// Pixel counts over a drawn 800 x 600 frame, for the tests that find what the
// field and its windows drew by colour.
#pragma once

#include <win32.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

namespace fieldtest {

// The pixels of the box (clipped to the frame) whose RGB the test accepts.
inline int CountPixels(const std::vector<uint32_t>& frame, const RECT& box, const std::function<bool(uint32_t)>& is) {
  constexpr LONG kWidth = 800, kHeight = 600;
  int n = 0;
  for (LONG y = std::max<LONG>(box.top, 0); y < box.bottom && y < kHeight; ++y)
    for (LONG x = std::max<LONG>(box.left, 0); x < box.right && x < kWidth; ++x)
      n += is(frame[size_t(y) * kWidth + size_t(x)] & 0xFFFFFF) ? 1 : 0;
  return n;
}

// Within a few steps of the colour on every channel (textures keep fewer bits).
inline std::function<bool(uint32_t)> NearRgb(uint32_t rgb) {
  return [rgb](uint32_t c) {
    for (int shift : {0, 8, 16})
      if (std::abs(int((c >> shift) & 255) - int((rgb >> shift) & 255)) > 8) return false;
    return true;
  };
}

}  // namespace fieldtest
