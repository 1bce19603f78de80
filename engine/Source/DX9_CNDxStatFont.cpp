/*
 * Paints the printable ASCII characters into one texture with 4-bit alpha and prepares the
 * Direct3D 9 objects for drawing text from it. CreateDeviceObjects measures and paints the
 * alphabet with GDI, then copies the pixels into a managed texture, which survives a device reset.
 * ResetDeviceObjects adds the vertex buffer and two state blocks; these do not survive a reset, so
 * ReleaseDeviceObjects must drop them first. The texture has to exist before ResetDeviceObjects,
 * because the state blocks record its pointer.
 */
#include "DX9_CNDxStatFont.h"

#include "Bas_GNStr.h"
#include "Win_NComUtil.h"

#include <cmath>
#include <cstring>

namespace qvk {
namespace {

constexpr uint32_t kFirstAtlasSide = 128;
constexpr UINT kVertexBufferBytes = 300 * 32;
// Rows of m_fTexCoords are indexed by character minus 32, so 'A' (65) uses row 33 of 95. The last
// character must stay below 127: the painting loop counts in a char, which may be signed and could
// then never pass the limit.
constexpr char kFirstChar = 32;
constexpr char kLastChar = 126;

// Copies at most 79 bytes of code page 932 text and drops a lead byte whose
// trail byte was cut off.
void CopyFaceName(char (&dst)[80], const char* pszSrc) {
  NStrCopy(dst, pszSrc ? pszSrc : "", sizeof(dst));
  size_t at = 0;
  // Steps by whole characters, because a trail byte can have the value of a lead byte. Of 40
  // two-byte characters, 39 fit in bytes 0 to 77 and a lone lead byte at 78 is cleared.
  while (dst[at] != 0) {
    const bool lead = IsDBCSLeadByte(static_cast<BYTE>(dst[at]));
    if (lead && dst[at + 1] == 0) {
      dst[at] = 0;
      break;
    }
    at += lead ? 2 : 1;
  }
}

// A top-down 32-bit DIB section.
HBITMAP CreateAtlasBitmap(HDC hDC, uint32_t width, uint32_t height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = static_cast<LONG>(width);
  // A negative height puts the top row first in memory, as in a locked texture, so UploadAtlas can
  // copy row y to row y.
  info.bmiHeader.biHeight = -static_cast<LONG>(height);
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* pBits = nullptr;
  return CreateDIBSection(hDC, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
}

// White with the blue channel's intensity as alpha, or fully clear.
uint16_t AtlasTexel(uint32_t bgrx) {
  // Keeps the top four bits: 0x80 gives 8 and the texel 0x8FFF, 0xFF gives 0xFFFF, and values
  // below 0x10 become 0.
  const uint32_t intensity = (bgrx & 0xFF) >> 4;
  return static_cast<uint16_t>(intensity != 0 ? (intensity << 12) | 0x0FFF : 0);
}

}  // namespace

CNDxStatFont::CNDxStatFont(const char* pszFaceName, uint32_t dwHeight, uint32_t dwFlags)
    : m_dwFontHeight(dwHeight), m_dwFontFlags(dwFlags) {
  CopyFaceName(m_szFaceName, pszFaceName);
}

CNDxStatFont::~CNDxStatFont() {
  ReleaseDeviceObjects();
  NComRelease(m_pTexture);
  m_pDevice = nullptr;
}

HFONT CNDxStatFont::CreateGdiFont(HDC hDC) const {
  const int pixelsPerInch =
      static_cast<int>(static_cast<float>(GetDeviceCaps(hDC, LOGPIXELSY)) * m_fTextScale);
  // Converts points to pixels: 12 points at 96 pixels per inch give -16, and with a text scale of
  // 0.5 they give -8. The minus sign makes GDI match the character height instead of the cell
  // height. The caller owns the returned font.
  const int height = -MulDiv(static_cast<int>(m_dwFontHeight), pixelsPerInch, 72);
  return CreateFontA(height, 0, 0, 0, (m_dwFontFlags & NDXSTATFONT_BOLD) ? FW_BOLD : FW_NORMAL,
                     (m_dwFontFlags & NDXSTATFONT_ITALIC) ? TRUE : FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH,
                     m_szFaceName);
}

// Measuring and painting share this layout, so a size that passes the first pass also holds the
// second. D3DERR_MOREDATA means that the alphabet does not fit the current texture size; FitAtlas
// relies on telling it from other failures.
HRESULT CNDxStatFont::PaintAlphabet(HDC hDC, bool bMeasureOnly) {
  SIZE size{};
  if (!GetTextExtentPoint32A(hDC, "x", 1, &size)) return E_FAIL;
  // Margin on each side of a glyph, rounded up: text 16 pixels high gives 4.8, so 5.
  m_dwSpacing = static_cast<uint32_t>(std::ceil(static_cast<float>(size.cy) * 0.3f));
  const auto spacing = static_cast<LONG>(m_dwSpacing);
  const auto width = static_cast<LONG>(m_dwTexWidth);
  const auto height = static_cast<LONG>(m_dwTexHeight);
  LONG x = spacing, y = 0;
  for (char c = kFirstChar; c <= kLastChar; ++c) {
    if (!GetTextExtentPoint32A(hDC, &c, 1, &size)) return E_FAIL;
    if (x + size.cx + spacing > width) {
      x = spacing;
      y += size.cy + 1;
    }
    if (y + size.cy > height) return D3DERR_MOREDATA;
    if (!bMeasureOnly) {
      if (!ExtTextOutA(hDC, x, y, ETO_OPAQUE, nullptr, &c, 1, nullptr)) return E_FAIL;
      float* uv = m_fTexCoords[c - kFirstChar];
      // The box includes the margins. With spacing 5, an 8-pixel glyph at x = 5 covers 0 to 18;
      // the next glyph starts at 23 and its box at 18, so neighbours touch without overlapping.
      uv[0] = static_cast<float>(x - spacing) / static_cast<float>(width);
      uv[1] = static_cast<float>(y) / static_cast<float>(height);
      uv[2] = static_cast<float>(x + size.cx + spacing) / static_cast<float>(width);
      uv[3] = static_cast<float>(y + size.cy) / static_cast<float>(height);
    }
    x += size.cx + 2 * spacing;
  }
  return S_OK;
}

// Doubles the atlas until the alphabet fits; past the device's largest
// texture the font shrinks instead. hFont is the font selected in the DC.
HRESULT CNDxStatFont::FitAtlas(HDC hDC, HFONT& hFont) {
  m_dwTexWidth = m_dwTexHeight = kFirstAtlasSide;
  HRESULT hr;
  while ((hr = PaintAlphabet(hDC, true)) == D3DERR_MOREDATA) m_dwTexWidth = m_dwTexHeight *= 2;
  if (FAILED(hr)) return hr;
  D3DCAPS9 caps{};
  if (FAILED(hr = m_pDevice->GetDeviceCaps(&caps))) return hr;
  if (m_dwTexWidth <= caps.MaxTextureWidth) return S_OK;
  // If 4096 would be needed and the device allows 2048, the scale starts at 0.5. Rounded glyph
  // sizes may still not fit, so each further try takes a tenth off: 0.45, then 0.405.
  m_fTextScale = static_cast<float>(caps.MaxTextureWidth) / static_cast<float>(m_dwTexWidth);
  m_dwTexWidth = m_dwTexHeight = caps.MaxTextureWidth;
  do {
    HFONT hSmaller = CreateGdiFont(hDC);
    if (hSmaller == nullptr) return E_FAIL;
    // The new font is selected before the old one is deleted, since GDI must not lose a font that
    // is still selected. Updating hFont lets the caller delete the right font, even after a
    // failure.
    SelectObject(hDC, hSmaller);
    DeleteObject(hFont);
    hFont = hSmaller;
    hr = PaintAlphabet(hDC, true);
    if (hr == D3DERR_MOREDATA) m_fTextScale *= 0.9f;
  } while (hr == D3DERR_MOREDATA);
  return hr;
}

// Paints the glyphs white on black and turns the blue channel into alpha.
HRESULT CNDxStatFont::UploadAtlas(HDC hDC) {
  HBITMAP hBitmap = CreateAtlasBitmap(hDC, m_dwTexWidth, m_dwTexHeight);
  if (hBitmap == nullptr) return E_FAIL;
  HGDIOBJ hOldBitmap = SelectObject(hDC, hBitmap);
  SetTextColor(hDC, RGB(255, 255, 255));
  SetBkColor(hDC, 0);
  SetTextAlign(hDC, TA_TOP);
  HRESULT hr = PaintAlphabet(hDC, false);
  BITMAP described{};
  // Supplies the address and the row stride of the DIB's pixels, which CreateAtlasBitmap does not
  // hand back.
  if (SUCCEEDED(hr) && GetObjectA(hBitmap, sizeof(described), &described) == 0) hr = E_FAIL;
  D3DLOCKED_RECT locked{};
  if (SUCCEEDED(hr)) hr = m_pTexture->LockRect(0, &locked, nullptr, 0);
  if (SUCCEEDED(hr)) {
    for (uint32_t y = 0; y < m_dwTexHeight; ++y) {
      const auto* pSrc = static_cast<const uint8_t*>(described.bmBits) + size_t(y) * described.bmWidthBytes;
      // Rows are addressed through each side's own stride, because the texture's pitch may exceed
      // two bytes per texel times the width.
      auto* pDst = static_cast<uint8_t*>(locked.pBits) + size_t(y) * static_cast<size_t>(locked.Pitch);
      for (uint32_t x = 0; x < m_dwTexWidth; ++x) {
        uint32_t bgrx = 0;
        std::memcpy(&bgrx, pSrc + 4 * x, 4);
        const uint16_t texel = AtlasTexel(bgrx);
        std::memcpy(pDst + 2 * x, &texel, 2);
      }
    }
    m_pTexture->UnlockRect(0);
  }
  SelectObject(hDC, hOldBitmap);
  DeleteObject(hBitmap);
  return hr;
}

HRESULT CNDxStatFont::CreateDeviceObjects(IDirect3DDevice9* pDevice) {
  m_pDevice = pDevice;
  m_fTextScale = 1.0f;
  if (m_pDevice == nullptr) return E_FAIL;
  HDC hDC = CreateCompatibleDC(nullptr);
  if (hDC == nullptr) return E_FAIL;
  // One logical unit is one pixel in this mode, so the measured extents can serve directly as
  // texel positions.
  SetMapMode(hDC, MM_TEXT);
  HFONT hFont = CreateGdiFont(hDC);
  HRESULT hr = hFont != nullptr ? S_OK : E_FAIL;
  HGDIOBJ hOldFont = hFont != nullptr ? SelectObject(hDC, hFont) : nullptr;
  if (SUCCEEDED(hr)) hr = FitAtlas(hDC, hFont);
  if (SUCCEEDED(hr)) {
    // The texture comes after FitAtlas, which settles its size, and before UploadAtlas, which
    // locks it.
    NComRelease(m_pTexture);
    hr = m_pDevice->CreateTexture(m_dwTexWidth, m_dwTexHeight, 1, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED,
                                  &m_pTexture, nullptr);
  }
  if (SUCCEEDED(hr)) hr = UploadAtlas(hDC);
  // Runs on success and failure alike: the font must leave the DC before it is deleted, and the DC
  // goes last.
  if (hOldFont != nullptr) SelectObject(hDC, hOldFont);
  if (hFont != nullptr) DeleteObject(hFont);
  DeleteDC(hDC);
  return hr;
}

// Asks whether the current render target's format supports blending; a failed query counts as no.
// GetRenderTarget and GetDirect3D each add a reference, which is released here.
bool CNDxStatFont::CanAlphaBlend() const {
  D3DCAPS9 caps{};
  D3DDISPLAYMODE mode{};
  IDirect3DSurface9* pTarget = nullptr;
  if (FAILED(m_pDevice->GetDeviceCaps(&caps)) || FAILED(m_pDevice->GetDisplayMode(0, &mode)) ||
      FAILED(m_pDevice->GetRenderTarget(0, &pTarget)))
    return false;
  D3DSURFACE_DESC desc{};
  const HRESULT hrDesc = pTarget->GetDesc(&desc);
  pTarget->Release();
  IDirect3D9* pD3D = nullptr;
  if (FAILED(hrDesc) || FAILED(m_pDevice->GetDirect3D(&pD3D))) return false;
  const HRESULT hr = pD3D->CheckDeviceFormat(caps.AdapterOrdinal, caps.DeviceType, mode.Format,
                                             D3DUSAGE_RENDERTARGET | D3DUSAGE_QUERY_POSTPIXELSHADER_BLENDING,
                                             D3DRTYPE_SURFACE, desc.Format);
  pD3D->Release();
  return SUCCEEDED(hr);
}

// Recorded with the device's own setters: the state cache would skip a value
// equal to the live state, which would leave it out of the block.
HRESULT CNDxStatFont::RecordStateBlock(bool bAlphaBlend, IDirect3DStateBlock9** ppBlock) {
  IDirect3DDevice9* d = m_pDevice;
  // Until EndStateBlock the setters are recorded and do not change the device. Both blocks get the
  // same list of states, so capturing one covers whatever applying the other changes.
  if (const HRESULT hr = d->BeginStateBlock(); FAILED(hr)) return hr;
  d->SetTexture(0, m_pTexture);
  d->SetRenderState(D3DRS_ZENABLE, (m_dwFontFlags & NDXSTATFONT_ZENABLE) ? TRUE : FALSE);
  if (bAlphaBlend) {
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  } else {
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  }
  d->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  // Drops nearly invisible pixels. The lowest nonzero texel alpha, 1 of 15, expands to 17 and
  // passes with opaque vertices; with a vertex alpha of 64 it falls to about 4 and is rejected.
  d->SetRenderState(D3DRS_ALPHAREF, 8);
  d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  d->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
  d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  d->SetRenderState(D3DRS_STENCILENABLE, FALSE);
  d->SetRenderState(D3DRS_CLIPPING, TRUE);
  d->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
  d->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
  d->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, FALSE);
  d->SetRenderState(D3DRS_FOGENABLE, FALSE);
  d->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
  // Texels are white, so modulating gives the vertex colour, with glyph coverage times vertex
  // alpha as the alpha.
  for (const auto op : {D3DTSS_COLOROP, D3DTSS_ALPHAOP}) d->SetTextureStageState(0, op, D3DTOP_MODULATE);
  for (const auto arg : {D3DTSS_COLORARG1, D3DTSS_ALPHAARG1}) d->SetTextureStageState(0, arg, D3DTA_TEXTURE);
  for (const auto arg : {D3DTSS_COLORARG2, D3DTSS_ALPHAARG2}) d->SetTextureStageState(0, arg, D3DTA_DIFFUSE);
  d->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
  d->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
  d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  d->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
  return d->EndStateBlock(ppBlock);
}

// Needs a successful CreateDeviceObjects before it, and ReleaseDeviceObjects before it is called
// again, since the stored pointers are overwritten. After a failure some objects may exist;
// ReleaseDeviceObjects drops those too.
HRESULT CNDxStatFont::ResetDeviceObjects() {
  if (m_pDevice == nullptr) return E_FAIL;
  HRESULT hr = m_pDevice->CreateVertexBuffer(kVertexBufferBytes, D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, 0,
                                             D3DPOOL_DEFAULT, &m_pVB, nullptr);
  if (FAILED(hr)) return hr;
  const bool bAlphaBlend = CanAlphaBlend();
  hr = RecordStateBlock(bAlphaBlend, &m_pStateBlockSaved);
  if (SUCCEEDED(hr)) hr = RecordStateBlock(bAlphaBlend, &m_pStateBlockDrawText);
  return hr;
}

HRESULT CNDxStatFont::ReleaseDeviceObjects() {
  NComRelease(m_pVB);
  NComRelease(m_pStateBlockSaved);
  NComRelease(m_pStateBlockDrawText);
  return S_OK;
}

// Leaves the vertex buffer and state blocks alone, so ReleaseDeviceObjects belongs before this
// call.
HRESULT CNDxStatFont::DestroyDeviceObjects() {
  NComRelease(m_pTexture);
  m_pDevice = nullptr;
  return S_OK;
}

}  // namespace qvk
