#include "Canvas.h"

#include <algorithm>

namespace layer::browser {

namespace {

uint32_t Blend(uint32_t under, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
  const auto mix = [alpha](uint32_t below, uint32_t above) {
    return (above * alpha + below * (255 - alpha)) / 255;
  };
  return 0xFF000000u | mix((under >> 16) & 0xFF, red) << 16 | mix((under >> 8) & 0xFF, green) << 8 |
         mix(under & 0xFF, blue);
}

}  // namespace

void Canvas::Fill(int x, int y, int w, int h, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
  if (alpha == 0) return;
  const int left = std::max(x, 0), top = std::max(y, 0);
  const int right = std::min(x + w, width), bottom = std::min(y + h, height);
  for (int row = top; row < bottom; ++row)
    for (int column = left; column < right; ++column) {
      uint32_t& pixel = pixels[row * width + column];
      pixel = Blend(pixel, red, green, blue, alpha);
    }
}

}  // namespace layer::browser
