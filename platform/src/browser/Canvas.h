// The pixels a page is painted into: rows of X8R8G8B8, clipped to their size.
#pragma once

#include <cstdint>

namespace layer::browser {

struct Canvas {
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;

  // Blends a colour (alpha 255 opaque) over the rectangle's pixels inside the canvas.
  void Fill(int x, int y, int w, int h, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
};

}  // namespace layer::browser
