/*
 * Decodes a TIM image held in memory and turns it into a Direct3D 9 texture. The entry function
 * walks the file from the front: magic, flags, optional colour table, then the image block,
 * testing with Fits that a part lies inside the file before reading it. The low flag bits pick the
 * pixel mode, from which LayoutOf derives the texture format and the width in pixels, and
 * DecodeRow converts row by row. The finished buffer and palette go to NDxCreateTextureFromCanvas.
 */
#include "DX9_fnNCreateTextureTIM.h"

#include "DX9_CNDxGraphics.h"
#include "DX9_NDxCanvasTexture.h"
#include "DX9_NDxFormat.h"
#include "DX9_NTimClut.h"
#include "Sys_CustomAssert.h"
#include "Sys_ExLogFile.h"

#include <cstring>
#include <vector>

namespace qvk {
namespace {

constexpr uint32_t kMagic = 0x10;
constexpr uint32_t kClutFlag = 0x8;
// Counted in a block's own length field, so a shorter length is invalid.
constexpr uint32_t kBlockHead = 12;
constexpr UINT kMaxSide = 8192;  // larger images are damaged data here

HRESULT Refuse(const char* pszWhy) {
  if (CNLogFile* pLog = NGetGlobalLog()) pLog->Printf("TIM image refused: %s", pszWhy);
  return D3DERR_INVALIDCALL;
}

uint32_t Le16(const BYTE* p) {
  return p[0] | (p[1] << 8);
}
uint32_t Le32(const BYTE* p) {
  return Le16(p) | (Le16(p + 2) << 16);
}
// Testing the offset first keeps size - offset from wrapping. With size 100 and offset 90, a count
// of 12 fails because only 10 bytes remain.
bool Fits(uint32_t size, uint64_t offset, uint64_t count) {
  return offset <= size && count <= size - offset;
}

// A TIM direct colour (red in the low bits) as A1R5G5B5; 0 stays transparent
// black, as in colour tables.
uint16_t DirectColour(uint32_t v) {
  if (v == 0) return 0;
  // Swaps red and blue, keeps green in place and sets alpha: pure red 0x001F becomes 0xFC00. A
  // source value of 0x8000 is not zero, so it becomes opaque black.
  return uint16_t(0x8000 | ((v & 0x1F) << 10) | (v & 0x03E0) | ((v >> 10) & 0x1F));
}

struct Layout {
  D3DFORMAT format;
  UINT pixelWidth;
};

// The file gives the width in 16-bit units, not pixels: 16 units are 64 pixels in mode 0, 32 in
// mode 1 and 16 in mode 2.
Layout LayoutOf(uint32_t mode, UINT width16) {
  switch (mode) {
    case 0:
      return {D3DFMT_P8, width16 * 4};
    case 1:
      return {D3DFMT_P8, width16 * 2};
    case 2:
      return {D3DFMT_A1R5G5B5, width16};
    default:
      // Three bytes per pixel: 96 units are 192 bytes, or 64 pixels. The division rounds down, so
      // leftover bytes at a row's end are ignored.
      return {D3DFMT_R8G8B8, width16 * 2 / 3};
  }
}

// One row of the image into the buffer.
void DecodeRow(uint32_t mode, const BYTE* src, BYTE* dst, UINT pixelWidth, UINT pitch) {
  if (mode == 0) {
    // Widens 4-bit indices to a byte each, with the low half as the left pixel: 0x21 gives 1, then
    // 2.
    for (UINT x = 0; x < pixelWidth; ++x) dst[x] = (x & 1) ? (src[x / 2] >> 4) : (src[x / 2] & 0x0F);
  } else if (mode == 2) {
    for (UINT x = 0; x < pixelWidth; ++x) {
      const uint16_t v = DirectColour(Le16(src + 2 * x));
      dst[2 * x] = BYTE(v);
      dst[2 * x + 1] = BYTE(v >> 8);
    }
  } else if (mode == 3) {
    // Pixels are stored red, green, blue; the texture format keeps blue first.
    for (UINT x = 0; x < pixelWidth; ++x) {
      dst[3 * x] = src[3 * x + 2];
      dst[3 * x + 1] = src[3 * x + 1];
      dst[3 * x + 2] = src[3 * x];
    }
  } else {
    std::memcpy(dst, src, pitch);
  }
}

}  // namespace

HRESULT fnNCreateTextureTIM(CNDxGraphics* pGraphics, uint32_t, D3DFORMAT format, UINT width, UINT height,
                            UINT mipLevels, DWORD usage, D3DPOOL pool, DWORD filter, DWORD mipFilter,
                            uint32_t, const char*, uint32_t srcOffset, const void* pData, int32_t dataSize,
                            D3DFORMAT, uint32_t srcFlags, D3DCOLOR colorKey, const PALETTEENTRY* pSrcPalette,
                            int srcPaletteValid, PALETTEENTRY* pPaletteOut, int32_t* pPaletteUsed,
                            IDirect3DTexture9** ppTexture) {
  const BYTE* file = nullptr;
  uint32_t size = 0;
  if (const HRESULT hr =
          NDxDecoderInput(pGraphics, ppTexture, pData, dataSize, srcFlags, srcOffset, &file, &size);
      FAILED(hr))
    return hr;
  if (!Fits(size, 0, 2)) return Refuse("shorter than its magic");
  if (Le16(file) != kMagic) {
    NASSERT_FAIL("Timフォーマットじゃない");
    return E_FAIL;
  }
  if (!Fits(size, 0, 8)) return Refuse("shorter than its head");
  const uint32_t flags = Le32(file + 4);
  // Offset of the image block: directly behind the 8-byte head, or further on by the length of a
  // colour table.
  uint64_t image = 8;
  uint32_t colours = 0;
  PALETTEENTRY palette[256] = {};
  // Needs both the flag and the pointer; the palette must then hold 256 entries.
  const bool ownPalette = srcPaletteValid && pSrcPalette != nullptr;
  if (flags & kClutFlag) {
    if (!Fits(size, 8, kBlockHead)) return Refuse("colour table past the end");
    const uint32_t length = Le32(file + 8);
    // The lower bound keeps the subtraction below from wrapping, and the upper one covers the
    // colour reads in the loop.
    if (length < kBlockHead || !Fits(size, 8, length)) return Refuse("bad colour-table length");
    // A table of length 44 holds (44 - 12) / 2 = 16 colours.
    colours = (length - kBlockHead) / 2;
    // Fills the whole palette: entries past the table become opaque black, and colours past the
    // 256th are not used.
    for (uint32_t i = 0; i < 256; ++i) {
      palette[i] = i < colours ? NTimColorToEntry(uint16_t(Le16(file + 8 + kBlockHead + 2 * i)))
                               : PALETTEENTRY{0, 0, 0, 255};
    }
    image += length;
  } else if (pSrcPalette != nullptr) {
    std::memcpy(palette, pSrcPalette, sizeof palette);
  }
  // Comes after the file's table has been read, so that a valid palette from the caller wins; the
  // reported count is then 0.
  if (ownPalette) std::memcpy(palette, pSrcPalette, sizeof palette);
  if (pPaletteOut != nullptr) std::memcpy(pPaletteOut, palette, sizeof palette);
  if (pPaletteUsed != nullptr) *pPaletteUsed = ownPalette ? 0 : int32_t(colours);
  if (!Fits(size, image, kBlockHead)) return Refuse("image block past the end");
  const uint32_t mode = flags & 3;
  // Both are 16-bit values, so the products in LayoutOf stay within 32 bits.
  const UINT width16 = Le16(file + image + 8), rows = Le16(file + image + 10);
  const Layout layout = LayoutOf(mode, width16);
  if (layout.pixelWidth > kMaxSide || rows > kMaxSide) return Refuse("too large a size");
  const UINT pitch = NDxCalcFormatPitch(layout.format, layout.pixelWidth);
  if (pitch == 0) {
    NASSERT(pitch != 0);
    return pGraphics->DisplayError(D3DERR_INVALIDCALL, 3, "fnNCreateTextureTIM::NDxCalcFormatPitch");
  }
  // Rows in the file are stepped by this, not by the pitch. For 24-bit pixels it can exceed the
  // bytes used: 2 units are 4 bytes but hold one 3-byte pixel.
  const UINT srcRow = width16 * 2;
  const uint64_t pixels = image + kBlockHead;
  // Tested for the complete image before the buffer is allocated, as DecodeRow has no checks of
  // its own.
  if (!Fits(size, pixels, uint64_t(srcRow) * rows)) return Refuse("pixels past the end");
  std::vector<BYTE> buffer(size_t(pitch) * rows, 0);
  for (UINT y = 0; y < rows; ++y)
    DecodeRow(mode, file + pixels + uint64_t(y) * srcRow, buffer.data() + size_t(y) * pitch,
              layout.pixelWidth, pitch);
  if (FAILED(NDxCanvasTextureSide(pGraphics, "fnNCreateTextureTIM", true, layout.pixelWidth, &width)) ||
      FAILED(NDxCanvasTextureSide(pGraphics, "fnNCreateTextureTIM", false, rows, &height)))
    return GRAPHICS_ERR_NOT_POW2;
  // The pixels stay in the local buffer, which must outlive the call below.
  const t_NDxCanvas canvas{buffer.data(), layout.format, pitch, layout.pixelWidth, rows, palette};
  return NDxCreateTextureFromCanvas(pGraphics, "fnNCreateTextureTIM", canvas, width, height, mipLevels, usage,
                                    format, pool, filter, mipFilter, colorKey, ppTexture);
}

}  // namespace qvk
