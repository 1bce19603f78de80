// The font interface: glyph lookup into texture pages, and the text
// operations written once on top of it (measuring, fitting, preparing and
// drawing strings as textured quads).
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <string>

namespace qvk {

class CNDxStdTexture;

// Where a glyph lies: its page texture, its size and texture coordinates.
struct t_GlyphInfo {
  CNDxStdTexture* m_pTexture;
  int m_nWidth;
  int m_nHeight;
  float m_fTu0;
  float m_fTv0;
  float m_fTu1;
  float m_fTv1;
};

class CNFont {
 public:
  virtual ~CNFont() = default;
  // The glyph of a UTF-16 unit; false with the output zeroed.
  virtual bool GetGlyphW(uint16_t code, t_GlyphInfo* pInfo, bool bFlushNow) = 0;
  // The glyph of the code page 932 character at the pointer.
  virtual bool GetGlyphA(const char* pszChar, t_GlyphInfo* pInfo, bool bFlushNow) = 0;
  // Renders the glyphs the lookups queued.
  virtual void FlushPendingGlyphs() {}
  virtual int GetCharExtra() const { return 0; }
  virtual bool SetCharExtra(int) { return false; }
  // Nominal size, cell height and full-width cell width.
  virtual int GetWidth() const = 0;
  virtual int GetPixelHeight() const = 0;
  virtual int GetSize() const = 0;
  // Drops the glyphs the font renders itself, and their pages.
  virtual void FlushGlyphCache() = 0;
  virtual bool IsProportional() const { return false; }
  virtual int OnCreateDevice(IDirect3DDevice9*) { return 0; }
  virtual int OnResetDevice(IDirect3DDevice9*) { return 0; }
  virtual int OnLostDevice(IDirect3DDevice9*) { return 0; }
  virtual int OnDestroyDevice(IDirect3DDevice9*) { return 0; }
  // Width and height of a text (characters measured are returned); a
  // negative length runs to the NUL; spacing stands between characters.
  virtual int GetTextExtentW(const char16_t* pwszText, int nLength, int nSpacing, int* pWidth, int* pHeight);
  virtual int GetTextExtentA(const char* pszText, int nLength, int nSpacing, int* pWidth, int* pHeight);
  // How many characters (bytes for 8-bit text) fit the width.
  virtual int CountFitW(int nMaxWidth, const char16_t* pwszText, int nLength, int nSpacing);
  virtual int CountFitA(int nMaxWidth, const char* pszText, int nLength, int nSpacing);
  virtual HFONT GetFontHandle() const { return nullptr; }
  virtual void SetUseStamp(uint32_t) {}
  virtual CNDxStdTexture* GetPageTexture(int) const { return nullptr; }
  virtual int GetPageCount() const { return 0; }
  // Draws a text at depth 1 as textured quads: 0, or a failed device call's result.
  virtual HRESULT DrawTextW(IDirect3DDevice9* pDevice, int x, int y, const RECT* prcClip,
                            const char16_t* pwszText, int nLength, uint32_t color);
  virtual HRESULT DrawTextA(IDirect3DDevice9* pDevice, int x, int y, const RECT* prcClip, const char* pszText,
                            int nLength, uint32_t color);
  // The same at (x, y, depth); a depth outside (0, 1] draws nothing.
  virtual HRESULT DrawTextWEx(IDirect3DDevice9* pDevice, const float pos[3], const RECT* prcClip,
                              const char16_t* pwszText, int nLength, uint32_t color);
  virtual HRESULT DrawTextAEx(IDirect3DDevice9* pDevice, const float pos[3], const RECT* prcClip,
                              const char* pszText, int nLength, uint32_t color);
  // Renders every glyph of the text before it is drawn; 0.
  virtual int PrepareTextW(const char16_t* pwszText, int nLength);
  virtual int PrepareTextA(const char* pszText, int nLength);

  int GetId() const { return m_nId; }
  void SetId(int nId) { m_nId = nId; }
  const std::string& GetName() const { return m_strName; }
  void SetName(const char* pszName) { m_strName = pszName ? pszName : ""; }

 private:
  int m_nId = 0;
  std::string m_strName;
};

}  // namespace qvk
