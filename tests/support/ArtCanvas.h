// A small raster painter for the sample data's own generated pictures:
// gradients, filled shapes with outlines, bevelled frames, noise and a block
// lettering of our own. Colours are ARGB; "over" blends by the source's alpha.
#pragma once

#include "BnkdWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zorvtest {

// The colour between a (t = 0) and b (t = 1), alpha included.
uint32_t ArtMix(uint32_t a, uint32_t b, float t);
// A well-mixed number for the seed, for scattering shapes the same way on every run.
uint32_t ArtHash(uint32_t seed);
// The colour with each channel scaled (alpha kept), clamped to 255.
uint32_t ArtShade(uint32_t argb, float factor);

class ArtCanvas {
 public:
  ArtCanvas(int width, int height, uint32_t fill = 0);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  uint32_t At(int x, int y) const;
  void Set(int x, int y, uint32_t argb);
  // Blends the colour over the pixel by its alpha; outside the canvas nothing.
  void Over(int x, int y, uint32_t argb);

  void FillRect(int left, int top, int right, int bottom, uint32_t argb);
  // Every pixel of the rectangle clear (0).
  void Clear(int left, int top, int right, int bottom);
  // Top to bottom from the first colour to the second.
  void VerticalGradient(int left, int top, int right, int bottom, uint32_t from, uint32_t to);
  void FillEllipse(float cx, float cy, float rx, float ry, uint32_t argb);
  // A convex polygon filled by the even-odd rule.
  void FillPolygon(const std::vector<std::pair<float, float>>& points, uint32_t argb);
  // A line of the given width.
  void Line(float x0, float y0, float x1, float y1, float width, uint32_t argb);
  // A raised frame `width` wide: light top and left, dark bottom and right.
  void Bevel(int left, int top, int right, int bottom, int width, uint32_t light, uint32_t dark);
  // Every transparent pixel beside an opaque one takes the colour.
  void Outline(uint32_t argb);
  // Each opaque pixel's brightness varied by up to +-amount (0-1), the same for a seed.
  void Noise(int left, int top, int right, int bottom, float amount, uint32_t seed);
  // Our own block letters (A-Z, 0-9, / ! ? % + - x, space) `scale` pixels a dot, 6 dots a letter wide, 7 high.
  void Lettering(int x, int y, const std::string& text, int scale, uint32_t argb);
  static int LetteringWidth(const std::string& text, int scale);
  // One of the letters (A-Z, 0-9, / ! ? % + - x) stretched over the box less a one-pixel margin, with a shadow
  // one pixel down and right; other letters draw nothing.
  void LetterInBox(char letter, int left, int top, int right, int bottom, uint32_t argb, uint32_t shadow);
  // The canvas at (x, y) over this one.
  void Paste(const ArtCanvas& other, int x, int y);

  // As a run-length packed 32-bit TGA, top row first.
  std::string Tga() const;
  // As a direct-colour A8R8G8B8 bank image.
  BnkdImage Bank(const std::string& name) const;
  // As a P8 bank image over ArtPalette(), ordered-dithered; alpha below half is index 0 (clear).
  BnkdImage PaletteBank(const std::string& name) const;

 private:
  int m_width, m_height;
  std::vector<uint32_t> m_pixels;
};

// The image with its pixels LZ-compressed (the bank's compression 1), when that makes them smaller.
BnkdImage ArtPacked(BnkdImage image);

// The 256 colours of the palette images: 0 clear, then a cube of 6 reds, 7 greens and 6 blues.
const std::vector<uint32_t>& ArtPalette();

}  // namespace zorvtest
