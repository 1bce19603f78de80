// One line of text drawn glyph by glyph as sprites, scaled to a glyph size
// and anchored at a point, with a soft glow of faint copies around each
// glyph and a shadow with a glow of its own behind it.
#pragma once

#include <d3d9.h>

#include <cstdint>

namespace qvk {
class CNFont;
}

// One copy of a glyph: its share of the colour's alpha and its offset (times
// the glow scale). A table ends at an entry whose alpha factor is 0.
struct t_GlowEntry {
  float fAlpha;
  float fDx;
  float fDy;
};

// The eight copies of the notice banners' glow.
extern const t_GlowEntry g_NoticeGlow[9];

// Draws the first nLength characters at depth 0.9999, the text's corner at
// (x, y) minus the anchor's share of its extent. Per glyph: the shadow's glow
// copies and the shadow (when the shadow font has the glyph), then the glow
// copies and the glyph. Characters the font has no glyph for are skipped
// without advancing. A glow scale of 0 or a table that ends at once draws no
// glow copies.
void DrawGlowText(IDirect3DDevice9* pDevice, qvk::CNFont* pFont, float x, float y, const char16_t* pText,
                  int nLength, float fGlyphW, float fGlyphH, uint32_t dwColor, float fAnchorX, float fAnchorY,
                  float fGlowScale, const t_GlowEntry* pGlow, qvk::CNFont* pShadowFont,
                  uint32_t dwShadowColor, float fShadowDx, float fShadowDy, float fShadowGlowScale,
                  const t_GlowEntry* pShadowGlow);
