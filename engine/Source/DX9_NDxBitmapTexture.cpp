/*
 * Makes 24-bit bitmaps and copies them into level 0 of a texture, converting to the texture's
 * format and optionally switching off alpha for one key colour. A table of shifts drives the
 * conversion, so a format is supported exactly when it has an entry there.
 */
#include "DX9_NDxBitmapTexture.h"

#include "Sys_CustomAssert.h"

#include <algorithm>

namespace qvk {
namespace {

struct TexConv {
  D3DFORMAT format;
  uint32_t alpha;
  int bytes;
  // A channel is cut down by its Shift and then moved up to its Pos. In the R5G6B5 entry, red 200
  // becomes 25 at bit 11, green 100 becomes 25 at bit 5 and blue 50 becomes 6, together 0xCB26.
  int rShift, rPos, gShift, gPos, bShift, bPos;
};

constexpr TexConv kTexConv[] = {
    {D3DFMT_X8R8G8B8, 0, 4, 0, 16, 0, 8, 0, 0},      {D3DFMT_A8R8G8B8, 0xFF000000, 4, 0, 16, 0, 8, 0, 0},
    {D3DFMT_R5G6B5, 0, 2, 3, 11, 2, 5, 3, 0},        {D3DFMT_X1R5G5B5, 0x8000, 2, 3, 10, 3, 5, 3, 0},
    {D3DFMT_A1R5G5B5, 0x8000, 2, 3, 10, 3, 5, 3, 0}, {D3DFMT_A4R4G4B4, 0xF000, 2, 4, 8, 4, 4, 4, 0},
};

const TexConv* FindConv(D3DFORMAT format) {
  for (const TexConv& conv : kTexConv) {
    if (conv.format == format) return &conv;
  }
  return nullptr;
}

void StorePixel(uint8_t* p, int bytes, uint32_t value) {
  // Lowest byte first, the order in which Direct3D formats lie in memory.
  for (int i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

HBITMAP NDxCreateDIBSection24(int width, int height) {
  HDC hDC = CreateCompatibleDC(nullptr);
  NASSERT(hDC != 0);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A positive height stores the bottom row first, which the copy below relies on.
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  info.bmiHeader.biSizeImage = static_cast<DWORD>(width * height * 3);
  void* pBits = nullptr;
  HBITMAP hBmp = CreateDIBSection(hDC, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
  NASSERT(hBmp != 0);
  if (hDC != nullptr) DeleteDC(hDC);
  return hBmp;
}

HRESULT NDxCopyBitmapToTexture(IDirect3DTexture9* pDstTex, HBITMAP hSrcBmp, COLORREF colorKey,
                               const RECT* prc) {
  NASSERT(pDstTex != 0);
  NASSERT(hSrcBmp != 0);
  BITMAP bmp{};
  if (pDstTex == nullptr || GetObjectA(hSrcBmp, sizeof(bmp), &bmp) == 0) {
    NASSERT_FAIL("GetObject(hSrcBmp)");
    return E_FAIL;
  }
  D3DSURFACE_DESC desc;
  if (const HRESULT hr = pDstTex->GetLevelDesc(0, &desc); FAILED(hr)) return hr;
  // Pixels are read through bmBits, which is set for DIB sections but not for device-dependent
  // bitmaps.
  if (bmp.bmBitsPixel != 24 || bmp.bmBits == nullptr) return E_FAIL;
  const TexConv* pTexConv = FindConv(desc.Format);
  if (pTexConv == nullptr) {
    NASSERT(pTexConv != 0);
    return E_FAIL;
  }
  if (bmp.bmWidth > static_cast<LONG>(desc.Width) || bmp.bmHeight > static_cast<LONG>(desc.Height))
    return E_FAIL;
  D3DLOCKED_RECT locked;
  if (const HRESULT hr = pDstTex->LockRect(0, &locked, prc, 0); FAILED(hr)) return hr;
  // The area never reaches past the bitmap, whatever the rectangle asks.
  const LONG width = std::min(prc ? prc->right - prc->left : bmp.bmWidth, bmp.bmWidth);
  const LONG height = std::min(prc ? prc->bottom - prc->top : bmp.bmHeight, bmp.bmHeight);
  // A key of 0 means no keying, so black cannot serve as the key colour.
  const bool keyed = colorKey != 0;
  const uint32_t keyR = colorKey & 0xFF, keyG = (colorKey >> 8) & 0xFF, keyB = (colorKey >> 16) & 0xFF;
  const TexConv& c = *pTexConv;
  for (LONG y = 0; y < height; ++y) {
    // Starts from the last stored row: in a bitmap 4 high, y 0 reads row 3. bmWidthBytes includes
    // the row padding, which width * 3 would miss.
    const auto* src = static_cast<const uint8_t*>(bmp.bmBits) +
                      static_cast<size_t>(bmp.bmHeight - 1 - y) * bmp.bmWidthBytes;
    // With a rectangle, pBits already points at its corner, while the source is still read from
    // the bitmap's top left.
    auto* dst = static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch;
    for (LONG x = 0; x < width; ++x, src += 3) {
      const uint32_t b = src[0], g = src[1], r = src[2];
      uint32_t value =
          ((r >> c.rShift) << c.rPos) | ((g >> c.gShift) << c.gPos) | ((b >> c.bShift) << c.bPos) | c.alpha;
      // The alpha bits were just set, so the XOR clears them and leaves the colour as it is.
      if (keyed && r == keyR && g == keyG && b == keyB) value ^= c.alpha;
      StorePixel(dst + x * c.bytes, c.bytes, value);
    }
  }
  return FAILED(pDstTex->UnlockRect(0)) ? E_FAIL : S_OK;
}

}  // namespace qvk
