// How the page measures its text. Layout asks only for a font's line metrics
// and the width of a run of UTF-8 text. Pages measure with the gdi
// component's fonts (the proportional Japanese system face); the cell
// metrics (half an em for each single-byte character, a full em for every
// other) are a fixed reference.
#pragma once

#include "Canvas.h"

#include <string>

namespace layer::browser {

struct FontMetrics {
  int height = 0;
  int ascent = 0;
  int descent = 0;
  int xHeight = 0;
};

class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  virtual FontMetrics Metrics(int pixelSize) const = 0;
  virtual int Width(const std::string& utf8, int pixelSize) const = 0;
  // Draws the text with its top left at x, y in the colour.
  virtual void Draw(Canvas& canvas, int x, int y, const std::string& utf8, int pixelSize, uint8_t red,
                    uint8_t green, uint8_t blue) const = 0;
};

class CellTextMetrics final : public TextMetrics {
 public:
  FontMetrics Metrics(int pixelSize) const override;
  int Width(const std::string& utf8, int pixelSize) const override;
  // A reference for layout only: it has no glyphs and draws nothing.
  void Draw(Canvas&, int, int, const std::string&, int, uint8_t, uint8_t, uint8_t) const override {}
};

class GdiTextMetrics final : public TextMetrics {
 public:
  GdiTextMetrics();
  ~GdiTextMetrics() override;
  FontMetrics Metrics(int pixelSize) const override;
  int Width(const std::string& utf8, int pixelSize) const override;
  // Glyphs drawn by the gdi component into a DIB section over the canvas pixels.
  void Draw(Canvas& canvas, int x, int y, const std::string& utf8, int pixelSize, uint8_t red, uint8_t green,
            uint8_t blue) const override;

 private:
  // Selects the font of the size into the context, made on first use.
  void Select(int pixelSize) const;
  struct Fonts;
  Fonts* m_fonts;
};

// The metrics pages are laid out with.
const TextMetrics& DefaultMetrics();

}  // namespace layer::browser
