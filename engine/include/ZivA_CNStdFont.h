// The engine's font: a GDI font whose glyphs are rendered on demand into a
// bounded cache of texture pages (glyphs the current frame has not used are
// evicted first), or an image font whose glyphs lie on given textures, in
// cells of runs of codes or in rectangles of their own.
#pragma once

#include "Sys_TNref_ptr.h"
#include "ZivA_CNFont.h"
#include "ZivA_CNFontTexture.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace qvk {

class CNDxGraphics;

// Creation flags.
constexpr uint32_t NFONT_PROPORTIONAL = 0x1;
constexpr uint32_t NFONT_SINGLE_BYTE = 0x2;
constexpr uint32_t NFONT_SIZE_IN_POINTS = 0x4;
constexpr uint32_t NFONT_SHADOW = 0x10;
constexpr uint32_t NFONT_EDGE = 0x20;
constexpr uint32_t NFONT_WEIGHT_600 = 0x100;
constexpr uint32_t NFONT_WEIGHT_700 = 0x200;
constexpr uint32_t NFONT_WIDEN_TO_SAMPLES = 0x400;
constexpr uint32_t NFONT_ANTIALIASED = 0x10000;
constexpr uint32_t NFONT_NONANTIALIASED = 0x20000;

// A glyph in the cache: its page and slot.
struct t_CharInfo {
  uint16_t m_wCode = 0;
  bool m_bUploaded = false;
  TNref_ptr<CNFontTexture> m_Page;
  t_FontTexInfo* m_pInfo = nullptr;
};

// A run of consecutive codes laid out in cells on a texture.
struct t_FontCharRange {
  CNDxStdTexture* m_pTexture;
  uint16_t m_wFirst;
  uint16_t m_wLast;
};

// One character's rectangle on a texture; a table ends at code 0.
struct t_PropFontChar {
  uint16_t m_wCode;
  int m_nLeft;
  int m_nTop;
  int m_nRight;
  int m_nBottom;
};

struct t_PropFontElm {
  CNDxStdTexture* m_pTexture;
  const t_PropFontChar* m_pChars;
};

class CNStdFont : public CNFont {
 public:
  explicit CNStdFont(CNDxGraphics* pGraphics) : m_pGraphics(pGraphics) {}
  ~CNStdFont() override;

  // A GDI font with a glyph cache (from the LOGFONTA when one is given).
  bool Create(const char* pszFaceName, int nCharSet, int nSize, uint32_t dwFlags, const LOGFONTA* pLogFont,
              int nPageWidth, int nPageHeight, int nPageLimit, COLORREF textColor, COLORREF backColor,
              COLORREF edgeColor);
  // A fixed-cell image font.
  bool CreateFromTextures(const t_FontCharRange* pRanges, int nRangeNum, int nCellWidth, int nCellHeight);
  // A proportional image font.
  bool CreateProportional(const t_PropFontElm* pPropFontElm, int nElmNum);

  bool GetGlyphW(uint16_t code, t_GlyphInfo* pInfo, bool bFlushNow) override;
  bool GetGlyphA(const char* pszChar, t_GlyphInfo* pInfo, bool bFlushNow) override;
  void FlushPendingGlyphs() override;
  int GetCharExtra() const override { return m_nCharExtra; }
  bool SetCharExtra(int nExtra) override;
  int GetWidth() const override { return m_nNominalSize; }
  int GetPixelHeight() const override { return m_nCellHeight; }
  int GetSize() const override { return m_nCellWidth; }
  void FlushGlyphCache() override;
  bool IsProportional() const override { return m_bProportional; }
  int OnLostDevice(IDirect3DDevice9*) override;
  int OnDestroyDevice(IDirect3DDevice9*) override;
  HFONT GetFontHandle() const override { return m_hFont; }
  void SetUseStamp(uint32_t dwStamp) override { m_dwUseStamp = dwStamp; }
  CNDxStdTexture* GetPageTexture(int nIndex) const override;
  int GetPageCount() const override { return static_cast<int>(m_Pages.size()); }

  bool IsCreated() const { return m_bCreated; }
  int GetPageLimit() const { return m_nPageLimit; }
  int GetPageWidth() const { return m_nPageWidth; }
  int GetPageHeight() const { return m_nPageHeight; }

 private:
  bool CreateGdiFont(const LOGFONTA* pLogFont);
  void WidenToSamples(HDC hDC);
  bool CreateGlyphBitmap();
  bool IsCharSupported(uint16_t code) const { return code < 256 || !m_bSingleByte; }
  // The cached glyph of a code, or null.
  t_CharInfo* FindGlyph(uint16_t code);
  t_CharInfo* AllocGlyph(uint16_t code);
  TNref_ptr<CNFontTexture> CreatePage();
  TNref_ptr<CNFontTexture> CreateStaticPage(CNDxStdTexture* pTexture);
  void EnterStaticSlots(const TNref_ptr<CNFontTexture>& page);
  void QueueGlyph(t_CharInfo* pCharInfo, uint16_t code);
  bool RenderGlyph(t_CharInfo* pCharInfo, uint16_t code, bool bUpload);
  bool MeasureGlyph(t_CharInfo* pCharInfo, uint16_t code);
  bool DrawGlyphBitmap(uint16_t code);
  void ReleaseAll();
  void ReleaseDynamicGlyphs();

  CNDxGraphics* m_pGraphics;
  std::vector<TNref_ptr<CNFontTexture>> m_Pages;
  std::map<uint16_t, t_CharInfo> m_GlyphMap;
  // The glyphs found last, by code (direct-mapped): text draws look up every
  // character every frame, and a tree walk costs more than the glyph's quad.
  // Emptied whenever the map drops entries; code 0 marks an empty place.
  struct t_FoundGlyph {
    uint16_t m_wCode = 0;
    t_CharInfo* m_pCharInfo = nullptr;
  };
  std::array<t_FoundGlyph, 512> m_Found{};
  std::map<t_CharInfo*, uint16_t> m_Pending;
  bool m_bCreated = false;
  bool m_bSingleByte = false;
  bool m_bFixedSet = false;
  bool m_bProportional = false;
  bool m_bShadow = false;
  bool m_bEdge = false;
  std::string m_strFaceName;
  int m_nCharSet = 0;
  int m_nCellWidth = 0;
  int m_nCellHeight = 0;
  int m_nNominalSize = 0;
  int m_nCharExtra = 0;
  uint32_t m_dwFlags = 0;
  int m_nPageWidth = 0;
  int m_nPageHeight = 0;
  int m_nPageLimit = 0;
  int m_nReqPageWidth = 0;
  int m_nReqPageHeight = 0;
  int m_nReqPageLimit = 0;
  HFONT m_hFont = nullptr;
  HBITMAP m_hBitmap = nullptr;
  int m_nBitmapWidth = 0;
  int m_nBitmapHeight = 0;
  COLORREF m_TextColor = 0xFFFFFF;
  COLORREF m_BackColor = 0;
  COLORREF m_EdgeColor = 0x202020;
  uint32_t m_dwUseStamp = 1;
};

}  // namespace qvk
