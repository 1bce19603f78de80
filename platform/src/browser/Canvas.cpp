/*
 * Paints filled rectangles and scaled images into a caller's pixel buffer. Fill and Draw first cut
 * their target to the clip and the canvas with Rect::Intersect, then send each remaining pixel
 * through Blend. That cut is what keeps the writes within the rows, which lie exactly width pixels
 * apart.
 */
#include "Canvas.h"

#include <algorithm>

namespace layer::browser {

namespace {

// Alpha 255 gives the new colour and 0 the old one; white at 128 over black gives 255 * 128 / 255
// = 128. The result is stored opaque.
uint32_t Blend(uint32_t under, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
  const auto mix = [alpha](uint32_t below, uint32_t above) {
    return (above * alpha + below * (255 - alpha)) / 255;
  };
  return 0xFF000000u | mix((under >> 16) & 0xFF, red) << 16 | mix((under >> 8) & 0xFF, green) << 8 |
         mix(under & 0xFF, blue);
}

}  // namespace

Rect Rect::Intersect(const Rect& other) const {
  const int left = std::max(x, other.x), top = std::max(y, other.y);
  const int right = std::min(Right(), other.Right()), bottom = std::min(Bottom(), other.Bottom());
  // Rectangles that do not meet get size 0, not a negative one, so loops over the result do not
  // run.
  return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

Canvas Canvas::Clipped(const Rect& area) const {
  // The copy shares the pixels, and its clip can only shrink.
  Canvas narrower = *this;
  narrower.clip = clip.Intersect(area);
  return narrower;
}

void Canvas::Fill(int x, int y, int w, int h, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
  if (alpha == 0) return;
  const Rect area = Rect{x, y, w, h}.Intersect(clip).Intersect({0, 0, width, height});
  for (int row = area.y; row < area.Bottom(); ++row)
    for (int column = area.x; column < area.Right(); ++column) {
      uint32_t& pixel = pixels[row * width + column];
      pixel = Blend(pixel, red, green, blue, alpha);
    }
}

void Canvas::Draw(const uint32_t* argb, int imageWidth, int imageHeight, const Rect& place) {
  if (imageWidth <= 0 || imageHeight <= 0 || place.width <= 0 || place.height <= 0) return;
  const Rect area = place.Intersect(clip).Intersect({0, 0, width, height});
  for (int row = area.y; row < area.Bottom(); ++row) {
    // Nearest source pixel, counted from place and not from the cut area, so clipping does not
    // shift the image. A 2-pixel row drawn 4 wide takes source columns 0, 0, 1, 1.
    const int64_t sourceRow = int64_t{row - place.y} * imageHeight / place.height;
    for (int column = area.x; column < area.Right(); ++column) {
      const int64_t sourceColumn = int64_t{column - place.x} * imageWidth / place.width;
      const uint32_t source = argb[sourceRow * imageWidth + sourceColumn];
      uint32_t& pixel = pixels[row * width + column];
      pixel = Blend(pixel, (source >> 16) & 0xFF, (source >> 8) & 0xFF, source & 0xFF, source >> 24);
    }
  }
}

}  // namespace layer::browser
