// The pixels a page is painted into: rows of X8R8G8B8, drawn only inside
// the canvas and its clip rectangle.
#pragma once

#include <cstdint>

namespace layer::browser {

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  int Right() const { return x + width; }
  int Bottom() const { return y + height; }
  bool Contains(int px, int py) const { return px >= x && py >= y && px < Right() && py < Bottom(); }
  Rect Intersect(const Rect& other) const;
};

struct Canvas {
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  Rect clip{0, 0, 1 << 30, 1 << 30};

  // The same pixels drawn only inside the rectangle as well.
  Canvas Clipped(const Rect& area) const;
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && clip.Contains(x, y); }
  // Blends a colour (alpha 255 opaque) over the rectangle's pixels inside the canvas.
  void Fill(int x, int y, int w, int h, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
  // Draws ARGB pixels (top row first, blended by their alpha) scaled to the rectangle.
  void Draw(const uint32_t* argb, int imageWidth, int imageHeight, const Rect& place);
};

}  // namespace layer::browser
