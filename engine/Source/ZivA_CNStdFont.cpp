/*
 * Supplies glyphs as rectangles on texture pages. A font is either built with GDI, its characters
 * drawn on demand, or made from finished textures with a fixed set of characters. GetGlyphW finds
 * or allocates an entry, measures it at once and queues its drawing; FlushPendingGlyphs then draws
 * each queued character into one shared bitmap and copies it to its cell. The glyph map owns the
 * entries, while the lookup cache and the pending queue only point into it, so they must be
 * emptied whenever entries go.
 */
#include "ZivA_CNStdFont.h"

#include "DX9_CNDxGraphics.h"
#include "DX9_CNDxStdTexture.h"
#include "DX9_NDxBitmapTexture.h"
#include "DX9_NDxStateCache.h"
#include "Sys_CustomAssert.h"
#include "ZivA_NPageCache.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace qvk {
namespace {

constexpr int kFontWeights[] = {400, 600, 700};
// The characters a cell is widened to hold (flag 0x400).
constexpr char16_t kSampleChars[] =
    u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ,.?!'\";:()=-+/[]";
static_assert(std::size(kSampleChars) - 1 == 79);

int RoundUpPow2(int n) {
  // Gives 128 for both 100 and 128, and 1 for zero or negative input. n must not exceed 2^30, the
  // largest power of two an int can hold.
  int value = 1;
  while (value < n) value <<= 1;
  return value;
}

int WeightOf(uint32_t dwFlags) {
  // The heavier weight wins when both flags are set.
  if (dwFlags & NFONT_WEIGHT_700) return kFontWeights[2];
  return (dwFlags & NFONT_WEIGHT_600) ? kFontWeights[1] : kFontWeights[0];
}

int QualityOf(uint32_t dwFlags) {
  if (dwFlags & NFONT_NONANTIALIASED) return NONANTIALIASED_QUALITY;
  return (dwFlags & NFONT_ANTIALIASED) ? ANTIALIASED_QUALITY : DEFAULT_QUALITY;
}

void ZeroInfo(t_GlyphInfo* pInfo) {
  if (pInfo) *pInfo = t_GlyphInfo{};
}

// The screen context with a font selected, given back at the end of the scope.
class ScreenFontDC {
 public:
  explicit ScreenFontDC(HFONT hFont) : m_hDC(GetDC(nullptr)), m_hOld(SelectObject(m_hDC, hFont)) {}
  ~ScreenFontDC() {
    // The old font goes back first, because GDI doesn't delete a font properly while it is
    // selected into a context.
    SelectObject(m_hDC, m_hOld);
    ReleaseDC(nullptr, m_hDC);
  }
  ScreenFontDC(const ScreenFontDC&) = delete;
  ScreenFontDC& operator=(const ScreenFontDC&) = delete;
  HDC Get() const { return m_hDC; }
  bool Measure(char16_t code, SIZE& size) const {
    return GetTextExtentPoint32W(m_hDC, &code, 1, &size) != FALSE;
  }

 private:
  HDC m_hDC;
  HGDIOBJ m_hOld;
};

}  // namespace

CNStdFont::~CNStdFont() {
  ReleaseAll();
}

bool CNStdFont::Create(const char* pszFaceName, int nCharSet, int nSize, uint32_t dwFlags,
                       const LOGFONTA* pLogFont, int nPageWidth, int nPageHeight, int nPageLimit,
                       COLORREF textColor, COLORREF backColor, COLORREF edgeColor) {
  // The requested size is kept beside the working size, because CreatePage fits the latter to the
  // device and starts from the request each time.
  m_nReqPageWidth = m_nPageWidth = RoundUpPow2(nPageWidth);
  m_nReqPageHeight = m_nPageHeight = RoundUpPow2(nPageHeight);
  m_nReqPageLimit = m_nPageLimit = nPageLimit;
  m_strFaceName = pszFaceName ? pszFaceName : "";
  m_nCharSet = nCharSet;
  if (dwFlags & NFONT_SIZE_IN_POINTS) {
    HDC hDC = GetDC(nullptr);
    // A point is 1/72 inch, so 12 points at 96 dots per inch give 12 * 96 / 72 = 16 pixels.
    m_nCellHeight = MulDiv(nSize, GetDeviceCaps(hDC, LOGPIXELSY), 72);
    ReleaseDC(nullptr, hDC);
  } else {
    m_nCellHeight = nSize;
  }
  m_nCellWidth = m_nNominalSize = nSize;
  m_dwFlags = dwFlags;
  m_TextColor = textColor;
  m_BackColor = backColor;
  m_EdgeColor = edgeColor;
  m_bProportional = (dwFlags & NFONT_PROPORTIONAL) != 0;
  m_bSingleByte = (dwFlags & NFONT_SINGLE_BYTE) != 0;
  m_bShadow = (dwFlags & NFONT_SHADOW) != 0;
  m_bEdge = (dwFlags & NFONT_EDGE) != 0;
  // The order matters: CreateGdiFont may widen the cell, and the bitmap is sized from the cell.
  if (!CreateGdiFont(pLogFont) || !CreateGlyphBitmap()) return false;
  m_bCreated = true;
  return true;
}

bool CNStdFont::CreateGdiFont(const LOGFONTA* pLogFont) {
  if (m_hFont) DeleteObject(m_hFont);
  if (pLogFont) {
    m_hFont = CreateFontIndirectA(pLogFont);
  } else {
    // A negative height asks GDI for a character height rather than a line height. Edge and shadow
    // need 2 and 1 pixels of the cell: a height of 16 with an edge requests -14. A given LOGFONT
    // bypasses all of this.
    const int height = m_bEdge ? -(m_nCellHeight - 2) : m_bShadow ? -(m_nCellHeight - 1) : -m_nCellHeight;
    m_hFont =
        CreateFontA(height, 0, 0, 0, WeightOf(m_dwFlags), FALSE, FALSE, FALSE, static_cast<DWORD>(m_nCharSet),
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, static_cast<DWORD>(QualityOf(m_dwFlags)),
                    m_bProportional ? VARIABLE_PITCH : FIXED_PITCH, m_strFaceName.c_str());
  }
  if (m_hFont == nullptr) return false;
  LOGFONTA described{};
  if (GetObjectA(m_hFont, sizeof(described), &described) != 0) SetName(described.lfFaceName);
  ScreenFontDC screen(m_hFont);
  m_nCharExtra = GetTextCharacterExtra(screen.Get());
  if (m_dwFlags & NFONT_WIDEN_TO_SAMPLES) WidenToSamples(screen.Get());
  return true;
}

void CNStdFont::WidenToSamples(HDC hDC) {
  for (char16_t code : std::u16string_view(kSampleChars)) {
    SIZE size{};
    if (!GetTextExtentPoint32W(hDC, &code, 1, &size)) continue;
    m_nCellWidth = std::max<int>(m_nCellWidth, size.cx);
    m_nCellHeight = std::max<int>(m_nCellHeight, size.cy);
  }
  // The samples are measured without decoration, so its pixels are added afterwards: a tallest
  // sample of 19 with an edge makes the cell 21 high.
  const int grow = m_bEdge ? 2 : m_bShadow ? 1 : 0;
  m_nCellWidth += grow;
  m_nCellHeight += grow;
}

bool CNStdFont::CreateGlyphBitmap() {
  if (m_hBitmap) DeleteObject(m_hBitmap);
  // The extra pixel matches the gap in the page's cells, since whole cells are copied from this
  // bitmap. A width of 16 needs 17 and so becomes 32.
  m_nBitmapWidth = RoundUpPow2(m_nCellWidth + 1);
  m_nBitmapHeight = RoundUpPow2(m_nCellHeight + 1);
  m_hBitmap = NDxCreateDIBSection24(m_nBitmapWidth, m_nBitmapHeight);
  return m_hBitmap != nullptr;
}

TNref_ptr<CNFontTexture> CNStdFont::CreateStaticPage(CNDxStdTexture* pTexture) {
  TNref_ptr<CNFontTexture> page(new (std::nothrow) CNFontTexture(true));
  if (page.IsEmpty()) return page;
  page->SetTexture(pTexture);
  m_Pages.push_back(page);
  return page;
}

void CNStdFont::EnterStaticSlots(const TNref_ptr<CNFontTexture>& page) {
  for (t_FontTexInfo& slot : page->Slots()) {
    // The map keeps pointers to the slots, so a page's slots must be made and filled before this
    // call. If a code occurs twice, the first entry stays and the assertion reports it.
    auto pr = m_GlyphMap.emplace(slot.m_wCode, t_CharInfo{slot.m_wCode, false, page, &slot});
    NASSERT(pr.second);
  }
}

bool CNStdFont::CreateFromTextures(const t_FontCharRange* pRanges, int nRangeNum, int nCellWidth,
                                   int nCellHeight) {
  m_nCellWidth = nCellWidth;
  m_nCellHeight = nCellHeight;
  m_bProportional = false;
  m_bSingleByte = m_bFixedSet = true;
  for (int i = 0; i < nRangeNum; ++i) {
    const t_FontCharRange& range = pRanges[i];
    TNref_ptr<CNFontTexture> page = CreateStaticPage(range.m_pTexture);
    if (page.IsEmpty()) return false;
    // Both ends of the range belong to it: 0x20 to 0x7F makes 96 slots.
    page->MakeSlots(static_cast<size_t>(range.m_wLast - range.m_wFirst + 1));
    const auto texWidth = static_cast<int>(range.m_pTexture->GetWidth());
    int x = 0;
    int y = 0;
    // An int counter lets a range end at 0xFFFF without wrapping round.
    for (int code = range.m_wFirst; code <= range.m_wLast; ++code) {
      t_FontTexInfo& slot = page->Slots()[static_cast<size_t>(code - range.m_wFirst)];
      slot.m_rcCell = RECT{x, y, x + nCellWidth, y + nCellHeight};
      page->SetGlyph(slot, static_cast<uint16_t>(code), slot.m_rcCell);
      x += nCellWidth;
      // Cells lie without gaps, row by row. On a 256 pixel texture with 16 pixel cells, the
      // seventeenth character starts at x 0, y 16. The texture width has to be a multiple of the
      // cell width, or the last cell of a row would reach past the edge.
      if (x >= texWidth) {
        x = 0;
        y += nCellHeight;
      }
    }
    EnterStaticSlots(page);
  }
  // The member stands for a full-width character, of which a single-byte one takes half, as in
  // MeasureGlyph; 8 pixel cells therefore give 16.
  m_nCellWidth = m_nNominalSize = nCellWidth * 2;
  m_bCreated = true;
  return true;
}

bool CNStdFont::CreateProportional(const t_PropFontElm* pPropFontElm, int nElmNum) {
  m_dwFlags = NFONT_PROPORTIONAL;
  m_bProportional = m_bSingleByte = m_bFixedSet = true;
  if (nElmNum > 0) NASSERT(pPropFontElm != 0);
  NASSERT(nElmNum > 0);
  if (pPropFontElm == nullptr || nElmNum < 1) return false;
  int nTallest = 0;
  for (int i = 0; i < nElmNum; ++i) {
    const t_PropFontElm& elm = pPropFontElm[i];
    TNref_ptr<CNFontTexture> page = CreateStaticPage(elm.m_pTexture);
    if (page.IsEmpty()) return false;
    // A code of 0 ends the character list.
    size_t count = 0;
    while (elm.m_pChars[count].m_wCode != 0) ++count;
    page->MakeSlots(count);
    for (size_t c = 0; c < count; ++c) {
      const t_PropFontChar& ch = elm.m_pChars[c];
      t_FontTexInfo& slot = page->Slots()[c];
      slot.m_rcCell = RECT{ch.m_nLeft, ch.m_nTop, ch.m_nRight, ch.m_nBottom};
      page->SetGlyph(slot, ch.m_wCode, slot.m_rcCell);
      nTallest = std::max(nTallest, ch.m_nBottom - ch.m_nTop);
    }
    EnterStaticSlots(page);
  }
  // Rounded up to an even number, so that halving the size loses nothing: 15 becomes 16 and 16
  // stays.
  m_nCellWidth = m_nCellHeight = m_nNominalSize = (nTallest + 1) / 2 * 2;
  m_bCreated = true;
  return true;
}

bool CNStdFont::GetGlyphW(uint16_t code, t_GlyphInfo* pInfo, bool bFlushNow) {
  ZeroInfo(pInfo);
  // Code 0 must not get further: it marks an unmeasured slot and an empty entry of the lookup
  // cache.
  if (code == 0 || !IsCharSupported(code)) return false;
  t_CharInfo* pCharInfo = FindGlyph(code);
  if (pCharInfo == nullptr && !m_bFixedSet) pCharInfo = AllocGlyph(code);
  if (pCharInfo == nullptr) return false;
  // The current stamp marks the glyph as in use; AllocGlyph passes the same stamp to NEvictUnused
  // when it needs room.
  pCharInfo->m_pInfo->m_dwStamp = m_dwUseStamp;
  // Measuring happens in this call, so size and texture coordinates are right even when nothing is
  // flushed. Without bFlushNow, the caller has to call FlushPendingGlyphs before drawing.
  QueueGlyph(pCharInfo, code);
  if (bFlushNow) FlushPendingGlyphs();
  if (pInfo) {
    const t_FontTexInfo& slot = *pCharInfo->m_pInfo;
    *pInfo = t_GlyphInfo{pCharInfo->m_Page->GetTexture(),
                         static_cast<int>(slot.m_rcGlyph.right - slot.m_rcGlyph.left),
                         static_cast<int>(slot.m_rcGlyph.bottom - slot.m_rcGlyph.top),
                         slot.m_fTu0,
                         slot.m_fTv0,
                         slot.m_fTu1,
                         slot.m_fTv1};
  }
  return true;
}

bool CNStdFont::GetGlyphA(const char* pszChar, t_GlyphInfo* pInfo, bool bFlushNow) {
  char16_t wide[2] = {};
  if (pszChar != nullptr) {
    // The lead byte test and the conversion both use the system's ANSI code page. A null pointer
    // or a failed conversion leaves code 0, which GetGlyphW refuses.
    const int nBytes = IsDBCSLeadByte(static_cast<BYTE>(pszChar[0])) ? 2 : 1;
    MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, pszChar, nBytes, wide, 2);
  }
  return GetGlyphW(wide[0], pInfo, bFlushNow);
}

void CNStdFont::QueueGlyph(t_CharInfo* pCharInfo, uint16_t code) {
  if (pCharInfo->m_Page->IsStatic()) return;
  if (pCharInfo->m_pInfo->m_wCode != 0 && pCharInfo->m_bUploaded) return;
  if (pCharInfo->m_pInfo->m_wCode == 0) RenderGlyph(pCharInfo, code, false);
  m_Pending.emplace(pCharInfo, code);
}

void CNStdFont::FlushPendingGlyphs() {
  // A glyph whose upload fails also leaves the queue, but stays marked as not uploaded, so the
  // next GetGlyphW queues it again.
  for (const auto& [pCharInfo, code] : m_Pending) RenderGlyph(pCharInfo, code, true);
  m_Pending.clear();
}

t_CharInfo* CNStdFont::FindGlyph(uint16_t code) {
  // Each code has one possible place in the cache, and codes with the same remainder displace each
  // other. The cached pointers require the map to keep its entries at fixed addresses.
  t_FoundGlyph& found = m_Found[code % m_Found.size()];
  if (found.m_wCode == code) return found.m_pCharInfo;
  auto it = m_GlyphMap.find(code);
  if (it == m_GlyphMap.end()) return nullptr;
  found = t_FoundGlyph{code, &it->second};
  return found.m_pCharInfo;
}

t_CharInfo* CNStdFont::AllocGlyph(uint16_t code) {
  // Room is sought in order of cost: a free slot, then a new page up to the limit, then eviction
  // of unused glyphs. Static pages are excluded from eviction because their characters can't be
  // drawn again.
  TNref_ptr<CNFontTexture> page = NFirstPageWithFreeSlot(m_Pages);
  if (page.IsEmpty() && GetPageCount() < m_nPageLimit) page = CreatePage();
  if (page.IsEmpty()) {
    page = NEvictUnused(m_GlyphMap, m_Pending, m_dwUseStamp,
                        [](const t_CharInfo& c) { return !c.m_Page->IsStatic(); });
    // Eviction may have erased entries that the lookup cache still points to.
    m_Found.fill({});
  }
  t_FontTexInfo* pSlot = page ? page->TakeSlot() : nullptr;
  if (pSlot == nullptr) {
    NASSERT_REPORT_(0, nullptr, "CharInfo.m_pInfo != 0");
    return nullptr;
  }
  t_CharInfo& CharInfo = m_GlyphMap[code];
  CharInfo = t_CharInfo{code, false, page, pSlot};
  return &CharInfo;
}

TNref_ptr<CNFontTexture> CNStdFont::CreatePage() {
  TNref_ptr<CNFontTexture> FontTex(new (std::nothrow) CNFontTexture(false));
  if (FontTex.IsEmpty()) {
    NASSERT_REPORT_(0, nullptr, "!FontTex.IsNull()");
    return {};
  }
  NFitPageToDevice(*m_pGraphics, m_nReqPageWidth, m_nReqPageHeight, m_nReqPageLimit, m_nPageWidth,
                   m_nPageHeight, m_nPageLimit);
  auto* pTexture = new CNDxStdTexture(m_pGraphics);
  pTexture->AddRef();
  const HRESULT hr =
      pTexture->CreateTextureNull(0, D3DPOOL_MANAGED, D3DFMT_A1R5G5B5, m_nPageWidth, m_nPageHeight, 0);
  if (SUCCEEDED(hr)) FontTex->SetTexture(pTexture);
  // Drops the reference taken above. After success the page holds its own through SetTexture;
  // after failure this was the only one and the texture goes.
  static_cast<CNDxDeviceObj*>(pTexture)->Release();
  if (FAILED(hr)) return {};
  // Needs the texture in place, as the grid is computed from its size.
  FontTex->LayOutCells(m_nCellWidth, m_nCellHeight);
  m_Pages.push_back(FontTex);
  return FontTex;
}

bool CNStdFont::MeasureGlyph(t_CharInfo* pCharInfo, uint16_t code) {
  SIZE size{};
  int width = m_nCellWidth;
  int height = m_nCellHeight;
  const int allowance = m_bEdge ? 2 : m_bShadow ? 1 : 0;
  // If measuring fails, the full cell is used. Otherwise a proportional font takes the measured
  // size, and a fixed one halves the width for codes below 256: a 24 pixel cell with an edge gives
  // A 24 / 2 + 2 = 14 pixels, a wider character 24.
  if (!ScreenFontDC(m_hFont).Measure(code, size)) {
    NASSERT(0);
  } else if (m_bProportional) {
    width = size.cx + allowance;
    height = size.cy + allowance;
  } else if (code < 256) {
    width = m_nCellWidth / 2 + allowance;
  }
  t_FontTexInfo& slot = *pCharInfo->m_pInfo;
  const RECT& cell = slot.m_rcCell;
  // SetGlyph also stores the code, which marks the slot as measured.
  pCharInfo->m_Page->SetGlyph(slot, code, RECT{cell.left, cell.top, cell.left + width, cell.top + height});
  return true;
}

// Renders the character into the DIB: background, then edge or shadow passes,
// then the character in the text colour.
bool CNStdFont::DrawGlyphBitmap(uint16_t code) {
  HDC hDC = CreateCompatibleDC(nullptr);
  HGDIOBJ hOldBitmap = SelectObject(hDC, m_hBitmap);
  HGDIOBJ hOldFont = SelectObject(hDC, m_hFont);
  SIZE size{};
  const char16_t ch = code;
  const bool bMeasured = GetTextExtentPoint32W(hDC, &ch, 1, &size) != FALSE;
  SetBkMode(hDC, TRANSPARENT);
  SetBkColor(hDC, m_BackColor);
  const RECT rcAll{0, 0, m_nBitmapWidth, m_nBitmapHeight};
  // The opaque flag fills the rectangle even in transparent mode, so nothing of the previous
  // character is left in the shared bitmap.
  ExtTextOutW(hDC, 0, 0, ETO_OPAQUE, &rcAll, nullptr, 0, nullptr);
  if (bMeasured) {
    const RECT rcCell{0, 0, m_nCellWidth, m_nCellHeight};
    POINT text{0, 0};
    SetTextColor(hDC, m_EdgeColor);
    if (m_bEdge) {
      // Four copies, one pixel above, below, left and right of the text at 1,1, form the edge.
      // They reach 2 pixels further than the plain character, hence the allowance of 2 when
      // measuring; the shadow reaches 1.
      for (POINT at : {POINT{1, 0}, POINT{1, 2}, POINT{0, 1}, POINT{2, 1}})
        ExtTextOutW(hDC, at.x, at.y, 0, nullptr, &ch, 1, nullptr);
      text = POINT{1, 1};
    } else if (m_bShadow) {
      ExtTextOutW(hDC, 1, 1, 0, nullptr, &ch, 1, nullptr);
    }
    SetTextColor(hDC, m_TextColor);
    // Clipping to the cell size keeps the text out of the gap pixel beside it.
    ExtTextOutW(hDC, text.x, text.y, ETO_CLIPPED, &rcCell, &ch, 1, nullptr);
  }
  SelectObject(hDC, hOldFont);
  SelectObject(hDC, hOldBitmap);
  DeleteDC(hDC);
  // GDI may batch its drawing, and the bitmap's bits are read directly afterwards.
  GdiFlush();
  return true;
}

// Works in two stages: without bUpload the glyph is only measured, with it the character is drawn
// and copied. Static and already uploaded glyphs return at once.
bool CNStdFont::RenderGlyph(t_CharInfo* pCharInfo, uint16_t code, bool bUpload) {
  if ((pCharInfo->m_pInfo->m_wCode != 0 && pCharInfo->m_bUploaded) || pCharInfo->m_Page->IsStatic())
    return true;
  if (m_hFont == nullptr || m_hBitmap == nullptr || m_pGraphics == nullptr) {
    NASSERT(0);
    return false;
  }
  if (pCharInfo->m_pInfo->m_wCode == 0) MeasureGlyph(pCharInfo, code);
  if (!bUpload) return true;
  DrawGlyphBitmap(code);
  CNDxStdTexture* pTex = pCharInfo->m_Page->GetTexture();
  if (pTex == nullptr || pTex->GetD3DTexture() == nullptr) {
    NASSERT(0);
    return false;
  }
  // Stage 0 is unbound so that the device isn't using the page while it is written.
  if (m_pGraphics->m_pd3dDevice) NDxSetTexture(m_pGraphics->m_pd3dDevice, 0, nullptr);
  // The whole cell is copied, not just the glyph's rectangle, which overwrites what a wider
  // predecessor left there.
  const HRESULT hr = NDxCopyBitmapToTexture(pTex->GetD3DTexture(), m_hBitmap, m_BackColor | 0xFF000000,
                                            &pCharInfo->m_pInfo->m_rcCell);
  if (FAILED(hr)) return false;
  pCharInfo->m_bUploaded = true;
  return true;
}

bool CNStdFont::SetCharExtra(int nExtra) {
  m_nCharExtra = nExtra;
  return true;
}

void CNStdFont::ReleaseDynamicGlyphs() {
  // Queue and cache go first, as both point to entries erased below. Slots are freed while the
  // entry still holds its page.
  m_Pending.clear();
  m_Found.fill({});
  for (auto it = m_GlyphMap.begin(); it != m_GlyphMap.end();) {
    t_CharInfo& info = it->second;
    if (info.m_Page->IsStatic()) {
      ++it;
      continue;
    }
    info.m_Page->FreeSlot(info.m_pInfo);
    it = m_GlyphMap.erase(it);
  }
  std::erase_if(m_Pages, [](const TNref_ptr<CNFontTexture>& page) { return !page->IsStatic(); });
}

void CNStdFont::FlushGlyphCache() {
  ReleaseDynamicGlyphs();
}

// Only the dynamic pages go; font and bitmap stay, so GetGlyphW can build glyphs again on demand.
// Texture pointers from earlier t_GlyphInfo results must not be used after this.
int CNStdFont::OnLostDevice(IDirect3DDevice9*) {
  FlushGlyphCache();
  return 0;
}

int CNStdFont::OnDestroyDevice(IDirect3DDevice9*) {
  FlushGlyphCache();
  return 0;
}

CNDxStdTexture* CNStdFont::GetPageTexture(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetPageCount()) return nullptr;
  return m_Pages[static_cast<size_t>(nIndex)]->GetTexture();
}

void CNStdFont::ReleaseAll() {
  ReleaseDynamicGlyphs();
  m_GlyphMap.clear();
  m_Found.fill({});
  m_Pages.clear();
  if (m_hBitmap) DeleteObject(m_hBitmap);
  if (m_hFont) DeleteObject(m_hFont);
  // Cleared handles let ReleaseAll run again, as it does from the destructor, without deleting
  // anything twice.
  m_hBitmap = nullptr;
  m_hFont = nullptr;
  m_bCreated = false;
}

}  // namespace qvk
