/*
 * Lays out a line of text from left to right and draws each character as scaled sprites.
 * DrawGlowText measures the whole text first, shifts the start by the anchor's share, and then
 * makes a short-lived GlyphSprite for each glyph. That sprite turns the font's texture coordinates
 * into a pixel rectangle, draws the faint copies of a glow table and then the glyph on top. Every
 * sprite gets the same depth, so what covers what rests on the order of the calls.
 */
#include "DrawGlowText.h"

#include <DX9_CNDxStdTexture.h>
#include <DX9_CNSprite.h>
#include <ZivA_CNFont.h>

#include <cmath>

namespace {

constexpr float kDepth = 0.9999f;

// A colour with its alpha times the factor, truncated.
uint32_t GlowColor(uint32_t dwColor, float fFactor) {
  // Opaque white with a factor of 0.4 gives alpha 102 and keeps its colour bits. Alpha times
  // factor must stay within 0 to 255, since a larger result loses its top bits in the shift.
  const float alpha = static_cast<float>(dwColor >> 24) / 255.0f * fFactor * 255.0f;
  return static_cast<uint32_t>(alpha) << 24 | (dwColor & 0xFFFFFF);
}

// Draws a glyph's sprites: the glow copies, then the glyph itself.
class GlyphSprite {
 public:
  GlyphSprite(IDirect3DDevice9* pDevice, const qvk::t_GlyphInfo& glyph, float sx, float sy)
      : m_pDevice(pDevice) {
    // Init comes first because the fields not set below keep the values it gives.
    m_Param.Init();
    m_Param.m_pTexture = glyph.m_pTexture;
    if (glyph.m_pTexture != nullptr) {
      const auto w = static_cast<float>(glyph.m_pTexture->GetWidth());
      const auto h = static_cast<float>(glyph.m_pTexture->GetHeight());
      // The texture coordinates are fractions of the texture size: 0.25 on a 256 pixel wide
      // texture is pixel 64. Rounding keeps a product such as 63.9999 from landing one pixel to
      // the left.
      m_Param.m_SrcRect[0] = static_cast<int32_t>(std::lround(glyph.m_fTu0 * w));
      m_Param.m_SrcRect[1] = static_cast<int32_t>(std::lround(glyph.m_fTv0 * h));
    }
    m_Param.m_SrcRect[2] = m_Param.m_SrcRect[0] + glyph.m_nWidth;
    m_Param.m_SrcRect[3] = m_Param.m_SrcRect[1] + glyph.m_nHeight;
    m_Param.m_fScale[0] = sx;
    m_Param.m_fScale[1] = sy;
    m_Param.m_fPos[2] = kDepth;
  }
  void Draw(float x, float y, uint32_t dwColor) {
    // A glyph without a texture draws nothing, but the caller still advances by its width.
    if (m_Param.m_pTexture == nullptr) return;
    m_Param.m_fPos[0] = x;
    m_Param.m_fPos[1] = y;
    m_Param.m_Diffuse[0] = dwColor;
    qvk::CNSprite::Draw(m_Param, m_pDevice, nullptr);
  }
  // The glow copies around (gx, gy), then the glyph at (x, y).
  void DrawWithGlow(float gx, float gy, float x, float y, uint32_t dwColor, float fGlowScale,
                    const t_GlowEntry* pGlow) {
    // At a glow scale of 0 all copies would fall on one spot and only thicken the glyph, so they
    // are left out.
    if (fGlowScale != 0.0f && pGlow != nullptr) {
      // The loop has no count, so a table without an entry of alpha 0 would be read past its end.
      for (const t_GlowEntry* p = pGlow; p->fAlpha != 0.0f; ++p)
        Draw(gx + fGlowScale * p->fDx, gy + fGlowScale * p->fDy, GlowColor(dwColor, p->fAlpha));
    }
    Draw(x, y, dwColor);
  }

 private:
  IDirect3DDevice9* m_pDevice;
  qvk::t_NSpriteParam m_Param;
};

}  // namespace

// The four straight copies lie 0.7 out; the diagonal ones lie 0.4 out on both axes and have half
// the alpha. At glow scale 2 the first copy is 1.4 pixels to the right. The last entry ends the
// table, so new copies go before it.
const t_GlowEntry g_NoticeGlow[9] = {{0.4f, 0.7f, 0.0f},  {0.4f, -0.7f, 0.0f},  {0.4f, 0.0f, 0.7f},
                                     {0.4f, 0.0f, -0.7f}, {0.2f, 0.4f, 0.4f},   {0.2f, -0.4f, 0.4f},
                                     {0.2f, 0.4f, -0.4f}, {0.2f, -0.4f, -0.4f}, {0.0f, 0.0f, 0.0f}};

void DrawGlowText(IDirect3DDevice9* pDevice, qvk::CNFont* pFont, float x, float y, const char16_t* pText,
                  int nLength, float fGlyphW, float fGlyphH, uint32_t dwColor, float fAnchorX, float fAnchorY,
                  float fGlowScale, const t_GlowEntry* pGlow, qvk::CNFont* pShadowFont,
                  uint32_t dwShadowColor, float fShadowDx, float fShadowDy, float fShadowGlowScale,
                  const t_GlowEntry* pShadowGlow) {
  // The pixel height is the divisor of both scales below, so a font without one is turned away
  // here.
  if (pFont == nullptr || pText == nullptr || pFont->GetPixelHeight() <= 0) return;
  const auto height = static_cast<float>(pFont->GetPixelHeight());
  // Both sizes are divided by the font's height: for a 32 pixel font, a size of 16 by 24 gives the
  // scales 0.5 and 0.75.
  const float sx = fGlyphW / height, sy = fGlyphH / height;
  int nWidth = 0, nHeight = 0;
  pFont->GetTextExtentW(pText, nLength, 0, &nWidth, &nHeight);
  // Anchor 0 starts the text at x, 0.5 centres it and 1 ends it there. A text 200 wide at scale
  // 0.5 and anchor 0.5 starts 50 pixels left of x.
  float x0 = x - static_cast<float>(nWidth) * sx * fAnchorX;
  const float y0 = y - static_cast<float>(nHeight) * sy * fAnchorY;
  float fShadowScale = 1.0f;
  if (pShadowFont != nullptr) {
    int nShadowWidth = 0, nShadowHeight = 0;
    pShadowFont->GetTextExtentW(pText, nLength, 0, &nShadowWidth, &nShadowHeight);
    // Brings the shadow font to the main font's text height: 32 against 40 gives 0.8. Without a
    // measured height the scale stays 1.
    if (nShadowHeight > 0) fShadowScale = static_cast<float>(nHeight) / static_cast<float>(nShadowHeight);
  }
  for (int i = 0; i < nLength && pText[i] != 0; ++i) {
    qvk::t_GlyphInfo glyph{};
    // This test comes before the shadow, so a character missing from the main font leaves no lone
    // shadow behind.
    if (!pFont->GetGlyphW(pText[i], &glyph, true)) continue;
    qvk::t_GlyphInfo shadow{};
    if (pShadowFont != nullptr && pShadowFont->GetGlyphW(pText[i], &shadow, true)) {
      // The offset moves only the shadow's glow copies; the shadow glyph itself lies at the same
      // point as the text's glyph.
      GlyphSprite(pDevice, shadow, sx * fShadowScale, sy * fShadowScale)
          .DrawWithGlow(x0 + fShadowDx, y0 + fShadowDy, x0, y0, dwShadowColor, fShadowGlowScale, pShadowGlow);
    }
    GlyphSprite(pDevice, glyph, sx, sy).DrawWithGlow(x0, y0, x0, y0, dwColor, fGlowScale, pGlow);
    // The advance uses the main glyph's width even when the shadow glyph has another, which keeps
    // both at the same start for each character.
    x0 += static_cast<float>(glyph.m_nWidth) * sx;
  }
}
