// FreeType's own numbers for the IPA fonts, which the layer's metrics must match.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace fontref {

inline const char* kIpaGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
inline const char* kIpaPGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";
inline const char* kIpaMincho = "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf";
inline const char* kIpaPMincho = "/usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf";

// One face at one pixel size, opened straight with FreeType.
class Face {
 public:
  Face(const char* path, int pixelsPerEm) {
    FT_Init_FreeType(&m_library);
    if (FT_New_Face(m_library, path, 0, &m_face) == 0) FT_Set_Pixel_Sizes(m_face, 0, pixelsPerEm);
  }
  ~Face() {
    if (m_face) FT_Done_Face(m_face);
    FT_Done_FreeType(m_library);
  }
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  bool IsOpen() const { return m_face != nullptr; }
  // Sum of the hinted advances, in pixels.
  int Advance(const std::u16string& text) const {
    long total = 0;
    for (char16_t c : text) {
      if (FT_Load_Char(m_face, c, FT_LOAD_DEFAULT) == 0) total += m_face->glyph->advance.x;
    }
    return static_cast<int>((total + 32) >> 6);
  }
  // The Windows cell: OS/2 ascent and descent scaled to the size.
  int CellHeight() const {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_OS2));
    const double scale = static_cast<double>(m_face->size->metrics.y_ppem) / m_face->units_per_EM;
    return static_cast<int>(std::lround(os2->usWinAscent * scale) + std::lround(os2->usWinDescent * scale));
  }
  // Pixels of the bitmap FreeType renders for one character.
  std::pair<int, int> BitmapSize(char16_t c) const {
    if (FT_Load_Char(m_face, c, FT_LOAD_RENDER) != 0) return {0, 0};
    return {static_cast<int>(m_face->glyph->bitmap.width), static_cast<int>(m_face->glyph->bitmap.rows)};
  }
  FT_Face Get() const { return m_face; }

 private:
  FT_Library m_library = nullptr;
  FT_Face m_face = nullptr;
};

}  // namespace fontref
