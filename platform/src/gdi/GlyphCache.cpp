/*
 * Renders characters with FreeType into 8-bit coverage maps and keeps them in one cache for all
 * fonts. FindGlyph looks for a glyph by face, size, style and character and calls Render on a
 * miss. The cache has no lock of its own and relies on the font lock its caller holds.
 */
#include "GlyphCache.h"

#include FT_OUTLINE_H

#include <unordered_map>

namespace gdi {
namespace {

// Rendered glyphs stay until this many are held; then the cache starts anew.
constexpr size_t kMaximumGlyphs = 65536;
constexpr FT_Pos kBoldStrength = 64;  // one pixel, as Windows widens a made-up bold

// The font object is not part of the key, so fonts that agree in these fields share their glyphs.
struct GlyphKey {
  FT_Face face;
  int pixelsPerEm;
  bool bold;
  bool monochrome;
  char16_t code;
  bool operator==(const GlyphKey&) const = default;
};

struct GlyphKeyHash {
  size_t operator()(const GlyphKey& key) const {
    size_t hash = std::hash<const void*>()(key.face);
    hash = hash * 31 + static_cast<size_t>(key.pixelsPerEm);
    hash = hash * 31 + (key.bold ? 2u : 0u) + (key.monochrome ? 1u : 0u);
    return hash * 31 + key.code;
  }
};

std::unordered_map<GlyphKey, Glyph, GlyphKeyHash>& Cache() {
  static auto* cache = new std::unordered_map<GlyphKey, Glyph, GlyphKeyHash>;
  return *cache;
}

void CopyBitmap(const FT_Bitmap& bitmap, Glyph& glyph) {
  glyph.width = static_cast<int>(bitmap.width);
  glyph.height = static_cast<int>(bitmap.rows);
  glyph.coverage.assign(static_cast<size_t>(glyph.width) * glyph.height, 0);
  for (int y = 0; y < glyph.height; ++y) {
    const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    for (int x = 0; x < glyph.width; ++x) {
      const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
      // A monochrome row packs eight pixels into a byte, the leftmost in the highest bit: x = 10
      // reads byte 1 shifted right by 5.
      const uint8_t value = mono ? ((row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0) : row[x];
      glyph.coverage[static_cast<size_t>(y) * glyph.width + x] = value;
    }
  }
}

Glyph Render(const Font& font, char16_t code) {
  Glyph glyph;
  ActivateSize(font);
  FT_Face face = font.face;
  const FT_Int32 target = font.monochrome ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL;
  // A character that fails to load gives an empty glyph with no advance, and FindGlyph caches that
  // result too.
  if (FT_Load_Char(face, code, FT_LOAD_DEFAULT | target) != 0) return glyph;
  FT_GlyphSlot slot = face->glyph;
  FT_Pos advance = slot->advance.x;
  if (font.syntheticBold && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_Outline_EmboldenXY(&slot->outline, kBoldStrength, 0);
    advance += kBoldStrength;
  }
  // Advances count 64ths of a pixel, and adding 32 rounds them: 672, or 10.5 pixels, becomes 704
  // >> 6 = 11.
  glyph.advance = static_cast<int>((advance + 32) >> 6);
  const FT_Render_Mode mode = font.monochrome ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL;
  if (FT_Render_Glyph(slot, mode) != 0) return glyph;
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  CopyBitmap(slot->bitmap, glyph);
  return glyph;
}

}  // namespace

const Glyph& FindGlyph(const Font& font, char16_t code) {
  auto& cache = Cache();
  const GlyphKey key{font.face, font.pixelsPerEm, font.syntheticBold, font.monochrome, code};
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  if (cache.size() >= kMaximumGlyphs) cache.clear();
  return cache.emplace(key, Render(font, code)).first->second;
}

}  // namespace gdi
