// Reading a drawn frame (800 x 600, 0xAARRGGBB) by colour, the alpha byte
// ignored and each channel within 2 of the colour asked for.
#pragma once

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <vector>

namespace fxpixels {

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  int Area() const { return (right - left) * (bottom - top); }
  bool operator==(const Rect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "(" << r.left << ", " << r.top << ") - (" << r.right << ", " << r.bottom << ")";
}

inline bool Near(uint32_t pixel, uint32_t rgb) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int((pixel >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) > 2) return false;
  return true;
}

// The bounding box of the pixels of the colour; empty when there are none.
inline Rect Box(const std::vector<uint32_t>& frame, uint32_t rgb) {
  Rect box{800, 600, 0, 0};
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      if (!Near(frame[static_cast<size_t>(y) * 800 + x], rgb)) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    }
  return box.right != 0 ? box : Rect{};
}

// Pixels not of the colour.
inline int CountNot(const std::vector<uint32_t>& frame, uint32_t rgb) {
  int n = 0;
  for (uint32_t px : frame) n += Near(px, rgb) ? 0 : 1;
  return n;
}

}  // namespace fxpixels
