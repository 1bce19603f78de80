// Writes small TrueType fonts for tests and the sample data: the tables a
// font reader needs (cmap format 4, glyf with long loca, head, hhea, hmtx,
// maxp, name, post), big-endian as the format has them. Every glyph of the
// printable ASCII range is one filled box, one em unit per design unit.
#pragma once

#include <cstdint>
#include <string>

class ScratchFolder;

namespace zorvtest {

struct TrueTypeBoxFont {
  std::u16string family;
  uint16_t unitsPerEm = 1000;
  int16_t ascender = 800;
  int16_t descender = -200;
  uint16_t advance = 500;  // of every glyph, the space too
  // The box of each glyph of 0x21-0x7E: x from left to right, y from the
  // baseline up to top (design units).
  int16_t left = 100;
  int16_t right = 400;
  int16_t top = 600;
};

// The font file: glyph 0 empty, glyph 1 the space, glyphs 2-95 the boxes of
// 0x21-0x7E; the naming table gives the family, "Regular" and the family as
// full and PostScript names.
std::string BuildTrueTypeBoxFont(const TrueTypeBoxFont& font);

// The sample data's private font: "resource/dataf10.dat" below the data
// folder, family "Zorv_quorash", the face of the interface fonts 36 and 37.
void WriteSampleFontFiles(const ScratchFolder& folder, const std::string& dataFolder);

}  // namespace zorvtest
