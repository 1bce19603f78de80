// The registry of fonts: fonts under integer ids, device events passed on,
// the use stamp advanced at every update, and measuring and drawing by id.
#pragma once

#include "ZivA_CNFont.h"
#include "ZivA_TNDeviceObjRegistry.h"

namespace qvk {

constexpr int NFONT_ID_NONE = 0;

class CNFontManager : public TNDeviceObjRegistry<CNFont> {
 public:
  explicit CNFontManager(CNDxGraphics* pGraphics) : TNDeviceObjRegistry(pGraphics) {}
  const char* GetTypeName() const override { return "FontManager"; }
  // Advances the frame stamp and renders every font's queued glyphs.
  virtual void Update() { StampFrame(&CNFont::FlushPendingGlyphs); }

  // The id the font is registered under; 0 when refused.
  int AddFont(int nFontID, const TNref_ptr<CNFont>& pFont);
  CNFont* GetFont(int nFontID) const { return m_Registry.Find(nFontID); }
  int GetTextExtent(int nFontID, const char16_t* pwszText, int nLength, int nSpacing, int* pWidth,
                    int* pHeight);
  HRESULT DrawTextW(IDirect3DDevice9* pDevice, int x, int y, const RECT* prcClip, int nFontID,
                    const char16_t* pwszText, int nLength, uint32_t color);
  HRESULT DrawTextWEx(IDirect3DDevice9* pDevice, const float pos[3], const RECT* prcClip, int nFontID,
                      const char16_t* pwszText, int nLength, uint32_t color);
  // Drops the rendered glyphs of every font.
  void FlushAllGlyphCaches() { m_Registry.CallEach(&CNFont::FlushGlyphCache); }
};

}  // namespace qvk
