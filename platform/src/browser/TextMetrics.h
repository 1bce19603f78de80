// How the page measures its text. Layout asks only for a font's line metrics
// and the width of a run of UTF-8 text; the drawing side will go through the
// gdi component's fonts. Until then the cell metrics below are used: half an
// em for each single-byte character, a full em for every other character.
#pragma once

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
};

class CellTextMetrics final : public TextMetrics {
 public:
  FontMetrics Metrics(int pixelSize) const override;
  int Width(const std::string& utf8, int pixelSize) const override;
};

// The metrics pages are laid out with.
const TextMetrics& DefaultMetrics();

}  // namespace layer::browser
