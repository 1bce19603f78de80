// Rendered glyphs, made once per face, size, style and character.
#pragma once

#include "Fonts.h"

#include <cstdint>
#include <vector>

namespace gdi {

struct Glyph {
  int advance = 0;  // pixels to the next pen position
  int left = 0;     // bitmap's left edge from the pen
  int top = 0;      // bitmap's top row above the baseline
  int width = 0;
  int height = 0;
  std::vector<uint8_t> coverage;  // width × height, 0 to 255
};

// The glyph of a UTF-16 unit in the font; the font lock must be held. The
// reference stays valid while the lock is held.
const Glyph& FindGlyph(const Font& font, char16_t code);

}  // namespace gdi
