/*
 * Measures, prepares and draws text with glyphs kept on texture pages. The templates hold the
 * logic once, while WideText and NarrowText supply the stepping and glyph lookup for UTF-16 and
 * double-byte text; the CNFont methods only wrap their arguments in one of them. Drawing goes from
 * DrawEx, which checks the input and sets the clip, through Prepare to DrawWalk, which fills a
 * GlyphBatch. Pending glyphs are flushed before a batch is drawn, since its quads refer to the
 * texture page. CNFontManager finds the font by ID and forwards the call.
 */
#include "ZivA_CNFontManager.h"

#include "DX9_CNDxGraphics.h"
#include "DX9_CNDxStdTexture.h"
#include "DX9_CNDxViewportStateBlock.h"
#include "DX9_NDxDraw.h"
#include "DX9_NDxStateCache.h"

#include <cstring>

namespace qvk {
namespace {

constexpr int kBatchVertices = 192;  // 32 glyphs
constexpr uint16_t kIdeographicSpaceW = 0x3000;
constexpr uint16_t kIdeographicSpaceA = 0x8140;

// One character of a text: its code (lead byte × 256 + trail for two bytes)
// and where it starts.
struct TextChar {
  uint16_t code;
  int at;
  int units;
};

// Walks UTF-16 text.
struct WideText {
  // length must be resolved before walking: a negative value means zero-terminated text, and the
  // templates replace it with Length first. Next stops at the length or at a zero, whichever comes
  // first.
  const char16_t* text;
  int length;
  bool Next(int& pos, TextChar& c) const {
    if (pos >= length || text[pos] == 0) return false;
    c = TextChar{text[pos], pos, 1};
    ++pos;
    return true;
  }
  bool Lookup(CNFont& font, const TextChar& c, t_GlyphInfo* pInfo, bool bFlushNow) const {
    return font.GetGlyphW(c.code, pInfo, bFlushNow);
  }
  static bool IsFullBlank(uint16_t code) { return code == kIdeographicSpaceW; }
  static bool IsWide(const TextChar& c) { return c.code >= 256; }
  static int Length(const char16_t* text) {
    int n = 0;
    while (text[n]) ++n;
    return n;
  }
};

// Walks code page 932 text; a lead byte without its trail byte ends it.
struct NarrowText {
  const char* text;
  int length;
  bool Next(int& pos, TextChar& c) const {
    if (pos >= length || text[pos] == 0) return false;
    const auto lead = static_cast<uint8_t>(text[pos]);
    if (!IsDBCSLeadByte(lead)) {
      c = TextChar{lead, pos, 1};
      ++pos;
      return true;
    }
    if (pos + 1 >= length || text[pos + 1] == 0) return false;
    // The lead byte goes to the high half: 0x81 followed by 0x40 becomes 0x8140, the full-width
    // blank.
    c = TextChar{static_cast<uint16_t>(lead << 8 | static_cast<uint8_t>(text[pos + 1])), pos, 2};
    pos += 2;
    return true;
  }
  bool Lookup(CNFont& font, const TextChar& c, t_GlyphInfo* pInfo, bool bFlushNow) const {
    // Looks up by position in the text rather than by code, so the font reads the character's own
    // bytes.
    return font.GetGlyphA(text + c.at, pInfo, bFlushNow);
  }
  static bool IsFullBlank(uint16_t code) { return code == kIdeographicSpaceA; }
  static bool IsWide(const TextChar& c) { return c.units == 2; }
  static int Length(const char* text) { return static_cast<int>(std::strlen(text)); }
};

struct Widths {
  int full;
  int half;
};

template <class Text>
bool IsBlank(const TextChar& c) {
  return c.code == 0x20 || Text::IsFullBlank(c.code);
}

// A blank's or a missing glyph's advance.
template <class Text>
int FallbackWidth(const TextChar& c, const Widths& w) {
  // With full 24 and half 12, a plain space advances 12, an ideographic space 24, and a missing
  // glyph 24 or 12 depending on whether its character is wide.
  if (c.code == 0x20) return w.half;
  return Text::IsFullBlank(c.code) || Text::IsWide(c) ? w.full : w.half;
}

// The character's width and height for measuring, rendering its glyph now.
template <class Text>
void MeasureChar(CNFont& font, const Text& text, const TextChar& c, const Widths& w, int& width,
                 int& height) {
  // Blanks never reach the glyph lookup; like missing glyphs they count with the font's pixel
  // height.
  t_GlyphInfo info{};
  if (!IsBlank<Text>(c) && text.Lookup(font, c, &info, true)) {
    width = info.m_nWidth;
    height = info.m_nHeight;
    return;
  }
  width = FallbackWidth<Text>(c, w);
  height = font.GetPixelHeight();
}

Widths MeasureWidths(const CNFont& font) {
  return Widths{font.GetSize(), font.GetSize() / 2};
}

// Returns the units walked, which for narrow text are bytes, so a two-byte character adds 2. A
// negative length is resolved here, and either output pointer may be null.
template <class Text>
int Extent(CNFont& font, Text text, int nSpacing, int* pWidth, int* pHeight) {
  if (text.length < 0) text.length = Text::Length(text.text);
  const Widths w = MeasureWidths(font);
  int pos = 0, units = 0, total = 0, tallest = 0, count = 0;
  for (TextChar c{}; text.Next(pos, c); ++count) {
    int width = 0, height = 0;
    MeasureChar(font, text, c, w, width, height);
    total += width + nSpacing;
    tallest = std::max(tallest, height);
    units += c.units;
  }
  font.FlushPendingGlyphs();
  // Spacing was added after every character, so the last one is taken off: widths 10 and 12 with
  // spacing 2 sum to 26 and give 24. The count test keeps empty text at 0 instead of minus the
  // spacing.
  if (pWidth) *pWidth = count > 0 ? total - nSpacing : 0;
  if (pHeight) *pHeight = tallest;
  return units;
}

// Counts the units that fit into nMaxWidth. The spacing after the last character is not held
// against the limit: with width 10, spacing 2 and limit 30, the pen reaches 24 after two
// characters, and the third would end at 34. With limit 34 it would still fit.
template <class Text>
int CountFit(CNFont& font, int nMaxWidth, Text text, int nSpacing) {
  if (text.length < 0) text.length = Text::Length(text.text);
  const Widths w = MeasureWidths(font);
  int pos = 0, units = 0, pen = 0;
  for (TextChar c{}; text.Next(pos, c);) {
    int width = 0, height = 0;
    MeasureChar(font, text, c, w, width, height);
    if (pen + width > nMaxWidth) break;
    pen += width + nSpacing;
    units += c.units;
  }
  font.FlushPendingGlyphs();
  return units;
}

// Looks up the glyph of each nonblank character without using its data, so that DrawWalk later
// finds the glyphs already requested.
template <class Text>
int Prepare(CNFont& font, Text text) {
  if (text.length < 0) text.length = Text::Length(text.text);
  int pos = 0;
  for (TextChar c{}; text.Next(pos, c);) {
    if (!IsBlank<Text>(c)) text.Lookup(font, c, nullptr, true);
  }
  font.FlushPendingGlyphs();
  return 0;
}

// Glyph quads of one page texture, drawn when the page changes or the batch is full.
class GlyphBatch {
 public:
  GlyphBatch(CNFont& font, IDirect3DDevice9* pDevice) : m_font(font), m_pDevice(pDevice) {}
  HRESULT Add(const t_GlyphInfo& g, float penX, float y, float z, uint32_t color) {
    // A batch holds one texture only. The 32nd glyph starts at vertex 186 and still fits; the 33rd
    // finds 192 and draws the batch first. Draw must run before m_pTexture changes, as the stored
    // quads belong to the old page.
    if (m_nCount > 0 && (g.m_pTexture != m_pTexture || m_nCount > kBatchVertices - 6)) {
      if (const HRESULT hr = Draw(); FAILED(hr)) return hr;
    }
    m_pTexture = g.m_pTexture;
    // Needs a z other than 0, which the range check in DrawEx ensures.
    const float rhw = 1.0f / z;
    const float r = penX + static_cast<float>(g.m_nWidth);
    const float b = y + static_cast<float>(g.m_nHeight);
    t_NDxTLVertex* v = m_Vertices + m_nCount;
    NDxSetTLVertex(v + 0, penX, b, z, rhw, color, 0, g.m_fTu0, g.m_fTv1);
    NDxSetTLVertex(v + 1, penX, y, z, rhw, color, 0, g.m_fTu0, g.m_fTv0);
    NDxSetTLVertex(v + 2, r, b, z, rhw, color, 0, g.m_fTu1, g.m_fTv1);
    // The two triangles share the edge from top left to bottom right, so those corners are copied;
    // vertex 5 adds the top right.
    v[3] = v[2];
    v[4] = v[1];
    NDxSetTLVertex(v + 5, r, y, z, rhw, color, 0, g.m_fTu1, g.m_fTv0);
    m_nCount += 6;
    return S_OK;
  }
  HRESULT Draw() {
    if (m_nCount == 0) return S_OK;
    // Must come before the draw call, so that glyphs still pending are on the page when the quads
    // sample it.
    m_font.FlushPendingGlyphs();
    HRESULT hr = NDxSetTexture(m_pDevice, 0, m_pTexture ? m_pTexture->GetD3DTexture() : nullptr);
    if (SUCCEEDED(hr)) hr = NDxSetFVF(m_pDevice, NDX_FVF_TLVERTEX);
    if (SUCCEEDED(hr))
      hr = NDxDrawPrimitiveUP(m_pDevice, 0, D3DPT_TRIANGLELIST, static_cast<UINT>(m_nCount / 3), m_Vertices,
                              sizeof(t_NDxTLVertex));
    // The batch is emptied even after a failure, so it is not drawn again. Two glyphs make 12
    // vertices and 4 triangles.
    m_nCount = 0;
    return hr;
  }

 private:
  CNFont& m_font;
  IDirect3DDevice9* m_pDevice;
  CNDxStdTexture* m_pTexture = nullptr;
  t_NDxTLVertex m_Vertices[kBatchVertices];
  int m_nCount = 0;
};

template <class Text>
HRESULT DrawWalk(CNFont& font, IDirect3DDevice9* pDevice, const float pos[3], const Text& text,
                 uint32_t color) {
  const Widths w{font.GetWidth(), font.GetWidth() / 2};
  const int nExtra = font.GetCharExtra();
  GlyphBatch batch(font, pDevice);
  // The start is cut to whole pixels, so 10.7 becomes 10, and the integer advances keep the pen on
  // the pixel grid.
  auto penX = static_cast<float>(static_cast<int>(pos[0]));
  const auto y = static_cast<float>(static_cast<int>(pos[1]));
  int at = 0;
  for (TextChar c{}; text.Next(at, c);) {
    t_GlyphInfo info{};
    // Blanks and missing glyphs only move the pen; the extra character spacing is added after
    // drawn glyphs alone.
    if (IsBlank<Text>(c) || !text.Lookup(font, c, &info, false)) {
      penX += static_cast<float>(FallbackWidth<Text>(c, w));
      continue;
    }
    if (const HRESULT hr = batch.Add(info, penX, y, pos[2], color); FAILED(hr)) return hr;
    penX += static_cast<float>(info.m_nWidth + nExtra);
  }
  // Add draws only when the page changes or the batch is full, so the last quads are still waiting
  // here.
  return batch.Draw();
}

template <class Text>
HRESULT DrawEx(CNFont& font, IDirect3DDevice9* pDevice, const float pos[3], const RECT* prcClip, Text text,
               uint32_t color) {
  if (pDevice == nullptr || text.text == nullptr) return 0;
  if (text.length < 0) text.length = Text::Length(text.text);
  // Written as a negated range, so that NaN is rejected too. Unusable input returns 0, the same
  // value as success.
  if (!(pos[2] > 0.0f && pos[2] <= 1.0f)) return 0;
  CNDxViewportStateBlock saved;
  if (prcClip) saved.SaveAndClip(pDevice, prcClip);
  Prepare(font, text);
  // The result is held until the viewport is restored, so a failed draw does not leave the clip in
  // place.
  const HRESULT hr = DrawWalk(font, pDevice, pos, text, color);
  if (prcClip) saved.Restore(pDevice);
  return FAILED(hr) ? hr : 0;
}

}  // namespace

int CNFont::GetTextExtentW(const char16_t* pwszText, int nLength, int nSpacing, int* pWidth, int* pHeight) {
  // Null text gets length 0, so neither Length nor Next reads through the pointer; the measuring
  // and preparing wrappers below do the same.
  return Extent(*this, WideText{pwszText, pwszText ? nLength : 0}, nSpacing, pWidth, pHeight);
}

int CNFont::GetTextExtentA(const char* pszText, int nLength, int nSpacing, int* pWidth, int* pHeight) {
  return Extent(*this, NarrowText{pszText, pszText ? nLength : 0}, nSpacing, pWidth, pHeight);
}

int CNFont::CountFitW(int nMaxWidth, const char16_t* pwszText, int nLength, int nSpacing) {
  return CountFit(*this, nMaxWidth, WideText{pwszText, pwszText ? nLength : 0}, nSpacing);
}

int CNFont::CountFitA(int nMaxWidth, const char* pszText, int nLength, int nSpacing) {
  return CountFit(*this, nMaxWidth, NarrowText{pszText, pszText ? nLength : 0}, nSpacing);
}

int CNFont::PrepareTextW(const char16_t* pwszText, int nLength) {
  return Prepare(*this, WideText{pwszText, pwszText ? nLength : 0});
}

int CNFont::PrepareTextA(const char* pszText, int nLength) {
  return Prepare(*this, NarrowText{pszText, pszText ? nLength : 0});
}

HRESULT CNFont::DrawTextW(IDirect3DDevice9* pDevice, int x, int y, const RECT* prcClip,
                          const char16_t* pwszText, int nLength, uint32_t color) {
  // Depth 1 passes the range check in DrawEx and makes the reciprocal depth 1 as well.
  const float pos[3] = {static_cast<float>(x), static_cast<float>(y), 1.0f};
  return DrawTextWEx(pDevice, pos, prcClip, pwszText, nLength, color);
}

HRESULT CNFont::DrawTextA(IDirect3DDevice9* pDevice, int x, int y, const RECT* prcClip, const char* pszText,
                          int nLength, uint32_t color) {
  const float pos[3] = {static_cast<float>(x), static_cast<float>(y), 1.0f};
  return DrawTextAEx(pDevice, pos, prcClip, pszText, nLength, color);
}

HRESULT CNFont::DrawTextWEx(IDirect3DDevice9* pDevice, const float pos[3], const RECT* prcClip,
                            const char16_t* pwszText, int nLength, uint32_t color) {
  NASSERT(pDevice != 0);
  NASSERT(pwszText != 0);
  // Null text keeps its length here, because DrawEx returns before it reads the text.
  return DrawEx(*this, pDevice, pos, prcClip, WideText{pwszText, nLength}, color);
}

HRESULT CNFont::DrawTextAEx(IDirect3DDevice9* pDevice, const float pos[3], const RECT* prcClip,
                            const char* pszText, int nLength, uint32_t color) {
  NASSERT(pDevice != 0);
  NASSERT(pszText != 0);
  return DrawEx(*this, pDevice, pos, prcClip, NarrowText{pszText, nLength}, color);
}

// NFONT_ID_NONE is refused with 0 and never reaches the registry.
int CNFontManager::AddFont(int nFontID, const TNref_ptr<CNFont>& pFont) {
  if (nFontID == NFONT_ID_NONE) {
    NASSERT(nFontID != NFONT_ID_NONE);
    return 0;
  }
  return m_Registry.Add(nFontID, pFont);
}

int CNFontManager::GetTextExtent(int nFontID, const char16_t* pwszText, int nLength, int nSpacing,
                                 int* pWidth, int* pHeight) {
  CNFont* pFont = GetFont(nFontID);
  if (pFont == nullptr) {
    NASSERT_MSG(false, "指定ＩＤのフォントは登録されていない");
    // An unknown ID still sets both outputs, so callers do not read stale sizes.
    if (pWidth) *pWidth = 0;
    if (pHeight) *pHeight = 0;
    return 0;
  }
  return pFont->GetTextExtentW(pwszText, nLength, nSpacing, pWidth, pHeight);
}

HRESULT CNFontManager::DrawTextW(IDirect3DDevice9* pDevice, int x, int y, const RECT* prcClip, int nFontID,
                                 const char16_t* pwszText, int nLength, uint32_t color) {
  NASSERT(pDevice != 0);
  CNFont* pFont = GetFont(nFontID);
  // An unknown ID draws nothing and returns 0, which callers cannot tell from success.
  return pFont ? pFont->DrawTextW(pDevice, x, y, prcClip, pwszText, nLength, color) : 0;
}

HRESULT CNFontManager::DrawTextWEx(IDirect3DDevice9* pDevice, const float pos[3], const RECT* prcClip,
                                   int nFontID, const char16_t* pwszText, int nLength, uint32_t color) {
  NASSERT(pDevice != 0);
  CNFont* pFont = GetFont(nFontID);
  return pFont ? pFont->DrawTextWEx(pDevice, pos, prcClip, pwszText, nLength, color) : 0;
}

}  // namespace qvk
