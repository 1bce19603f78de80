/*
 * Decodes a TGA image held in memory and turns it into a Direct3D 9 texture. The entry function
 * obtains the file bytes from NDxDecoderInput, reads the 18-byte header, settles a 256-entry
 * palette, decodes the pixels into a Canvas and hands that to NDxCreateTextureFromCanvas. The
 * decoders place the first file row at the bottom, and Orient then mirrors the canvas as the
 * descriptor bits ask. Size checks have to come before decoding, because ReadRaw does no bounds
 * checks of its own.
 */
#include "DX9_fnNCreateTextureTGA.h"

#include "DX9_CNDxGraphics.h"
#include "DX9_NDxCanvasTexture.h"
#include "DX9_NDxFormat.h"
#include "Sys_CustomAssert.h"
#include "Sys_ExLogFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace qvk {
namespace {

constexpr uint32_t kHeader = 18;
// Larger than the header, so one check against this size covers both ReadHeader and the signature
// test.
constexpr uint32_t kFooter = 26;
constexpr UINT kMaxCanvasSide = 8192;  // larger canvases are damaged data here

// Logs the reason when a log exists and passes hr through, so a caller can refuse in a single
// return statement.
HRESULT Refuse(HRESULT hr, const char* pszWhy) {
  if (CNLogFile* pLog = NGetGlobalLog()) pLog->Printf("TGA image refused: %s", pszWhy);
  return hr;
}

uint32_t Le16(const BYTE* p) {
  return p[0] | (p[1] << 8);
}

// The signature is the last 18 bytes of the file: 17 characters and the closing zero, which the
// literals supply too. The size must be at least 18 before this is called, or the pointer would
// land ahead of the file.
bool IsVersion2(const BYTE* file, uint32_t size) {
  const BYTE* signature = file + size - 18;
  return (std::memcmp(signature, "TRUEVISION-TARGA.", 18) == 0 ||
          std::memcmp(signature, "TRUEVISION-XFILE.", 18) == 0);
}

struct TgaHeader {
  uint32_t idLength, mapType, imageType, mapLength, mapBits, xOrigin, yOrigin, width, height, depth,
      descriptor;
};

TgaHeader ReadHeader(const BYTE* f) {
  // The values must stay in the order of the struct's fields, as they are matched by position.
  return {f[0],         f[1],         f[2],         Le16(f + 5), f[7], Le16(f + 8),
          Le16(f + 10), Le16(f + 12), Le16(f + 14), f[16],       f[17]};
}

// Two-byte entries hold five bits per channel, scaled by 8, so full intensity becomes 248: 0x7C00
// gives red 248, green 0, blue 0 and alpha 255.
PALETTEENTRY MapEntry(const BYTE* p, uint32_t bits) {
  if (bits == 15 || bits == 16) {
    const uint32_t v = Le16(p);
    const BYTE alpha = (bits == 16 && (v & 0x8000)) ? 128 : 255;
    return {BYTE(((v >> 10) & 31) * 8), BYTE(((v >> 5) & 31) * 8), BYTE((v & 31) * 8), alpha};
  }
  // The file stores blue first while PALETTEENTRY starts with red. The fourth byte is read for
  // 32-bit entries only, since shorter ones do not have it.
  return {p[2], p[1], p[0], bits == 32 ? p[3] : BYTE(255)};
}

// The decoded canvas: pixels of `bytes` bytes, rows `pitch` apart.
struct Canvas {
  std::vector<BYTE> bits;
  // The width and height include the image's origin offset, so they can exceed the size given in
  // the header.
  UINT width, height, pitch, bytes;

  // The casts to size_t come before the products. With a pitch of 8 and 2 bytes per pixel, (2, 1)
  // lies at byte 12.
  BYTE* At(UINT x, UINT y) { return bits.data() + size_t(y) * pitch + size_t(x) * bytes; }
};

// Stores one file pixel at (x, y): 16-bit values get their alpha bit.
void PutPixel(Canvas& canvas, UINT x, UINT y, const BYTE* pixel) {
  BYTE* out = canvas.At(x, y);
  std::memcpy(out, pixel, canvas.bytes);
  // The high byte comes second, so this sets the top bit, which is alpha in A1R5G5B5: 0x1234 is
  // stored as 0x9234.
  if (canvas.bytes == 2) out[1] |= 0x80;
}

// The fewest bytes of pixel data that can fill the image: every pixel for
// raw data; for run-length data one run packet (head and one pixel) per 128
// pixels of a row at best.
uint64_t LeastPixelData(const TgaHeader& h, bool rle, uint32_t bytes) {
  if (!rle) return uint64_t{h.width} * h.height * bytes;
  // Rounds up to whole packets: a 24-bit row of 300 pixels needs at least 3 packets of 4 bytes, 12
  // bytes in total.
  return uint64_t{h.height} * ((h.width + 127) / 128) * (1 + bytes);
}

// Relies on the caller having compared LeastPixelData with the bytes left, which for raw data is
// the exact amount read here.
void ReadRaw(const BYTE* data, const TgaHeader& h, Canvas& canvas) {
  const size_t row = size_t(h.width) * canvas.bytes;
  for (UINT r = 0; r < h.height; ++r) {
    // File rows run upwards: with origin 0 and height 4, file row 0 lands on canvas row 3.
    const UINT y = h.yOrigin + h.height - 1 - r;
    for (UINT x = 0; x < h.width; ++x)
      PutPixel(canvas, h.xOrigin + x, y, data + r * row + size_t(x) * canvas.bytes);
  }
}

// Returns false when the data ends inside the image. The minimum size checked beforehand is only a
// lower bound, so nLeft is tested again for the head and for the pixels of a packet.
bool ReadRle(const BYTE* data, size_t nLeft, const TgaHeader& h, Canvas& canvas) {
  const UINT sw = h.width;
  const size_t bytes = canvas.bytes;
  for (UINT r = 0; r < h.height; ++r) {
    const UINT y = h.yOrigin + h.height - 1 - r;
    for (UINT sx = 0; sx < sw;) {
      if (nLeft == 0) {
        NASSERT(nLeft > 0);
        return false;
      }
      const UINT head = *data++;
      --nLeft;
      // The low seven bits hold the count less one: head 0x83 is a run of 4 pixels, head 0x03 is 4
      // separate pixels.
      const UINT nPixel = (head & 0x7F) + 1;
      const UINT iNum = nPixel;
      if (head & 0x80) {
        if (nLeft < bytes) return false;
        NASSERT(sx + iNum <= sw);
        // A run that goes past the row's end is cut there; the next row starts with a new packet.
        for (UINT i = 0; i < iNum && sx < sw; ++i) PutPixel(canvas, h.xOrigin + sx++, y, data);
        data += bytes;
        nLeft -= bytes;
      } else {
        if (nLeft < nPixel * bytes) return false;
        NASSERT(sx + nPixel <= sw);
        // The data pointer moves on even for pixels beyond the row's end, so it stays in step with
        // nLeft.
        for (UINT i = 0; i < nPixel; ++i, data += bytes) {
          if (sx < sw) PutPixel(canvas, h.xOrigin + sx++, y, data);
        }
        nLeft -= nPixel * bytes;
      }
    }
  }
  return true;
}

// Mirrors the whole canvas, including the empty margin left by the origin. Halving the loop bounds
// swaps each pair once and leaves the middle row or column of an odd size in place.
void Orient(Canvas& canvas, uint32_t descriptor) {
  const size_t rowBytes = size_t(canvas.width) * canvas.bytes;
  if (descriptor & 0x20) {
    for (UINT y = 0; y < canvas.height / 2; ++y)
      std::swap_ranges(canvas.At(0, y), canvas.At(0, y) + rowBytes, canvas.At(0, canvas.height - 1 - y));
  }
  if (descriptor & 0x10) {
    for (UINT y = 0; y < canvas.height; ++y) {
      for (UINT x = 0; x < canvas.width / 2; ++x)
        std::swap_ranges(canvas.At(x, y), canvas.At(x, y) + canvas.bytes, canvas.At(canvas.width - 1 - x, y));
    }
  }
}

D3DFORMAT SourceFormat(uint32_t depth) {
  switch (depth) {
    case 8:
      return D3DFMT_P8;
    case 15:
    case 16:
      return D3DFMT_A1R5G5B5;
    case 24:
      return D3DFMT_R8G8B8;
    case 32:
      return D3DFMT_A8R8G8B8;
    default:
      return D3DFMT_UNKNOWN;
  }
}

}  // namespace

HRESULT fnNCreateTextureTGA(CNDxGraphics* pGraphics, uint32_t, D3DFORMAT format, UINT width, UINT height,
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
  if (size < kFooter) {
    NASSERT(0);
    return Refuse(D3DERR_INVALIDCALL, "shorter than 26 bytes");
  }
  const bool version2 = IsVersion2(file, size);
  const TgaHeader h = ReadHeader(file);
  const uint32_t type = h.imageType;
  // Of the types that pass, 9 and 10 are decoded as run-length data further down.
  if (type == 0 || type == 3 || type == 11 || type == 32 || type == 33) {
    NASSERT_FAIL("未対応のTGAフォーマット");
    return Refuse(D3DERR_INVALIDCALL, "unsupported image type");
  }
  size_t at = kHeader + h.idLength;
  PALETTEENTRY palette[256];
  // Opaque black stands in for entries that a short colour map leaves out.
  for (PALETTEENTRY& entry : palette) entry = {0, 0, 0, 255};
  const uint32_t entryBytes =
      h.mapBits == 15 || h.mapBits == 16 ? 2 : (h.mapBits == 24 ? 3 : (h.mapBits == 32 ? 4 : 0));
  if (h.mapType != 0) {
    if (entryBytes == 0) return Refuse(D3DERR_INVALIDCALL, "bad colour-map entry size");
    // Checked for the full map length before an entry is read, although at most 256 entries are
    // kept.
    if (at + size_t(h.mapLength) * entryBytes > size)
      return Refuse(D3DERR_INVALIDCALL, "colour map past the end");
    for (uint32_t i = 0; i < h.mapLength && i < 256; ++i)
      palette[i] = MapEntry(file + at + i * entryBytes, h.mapBits);
    // Skips the complete map, including entries past the 256th, so that the offset reaches the
    // pixels.
    at += size_t(h.mapLength) * entryBytes;
  } else {
    if (pSrcPalette != nullptr) {
      std::memcpy(palette, pSrcPalette, sizeof palette);
    } else {
      std::memset(palette, 0, sizeof palette);
    }
  }
  // A caller's palette marked valid replaces even the file's own map. It must hold 256 entries.
  if (srcPaletteValid && pSrcPalette != nullptr) std::memcpy(palette, pSrcPalette, sizeof palette);
  if (pPaletteOut != nullptr) std::memcpy(pPaletteOut, palette, sizeof palette);
  if (pPaletteUsed != nullptr) *pPaletteUsed = h.mapType != 0 ? int32_t(h.mapLength) : 0;
  const D3DFORMAT srcFormat = SourceFormat(h.depth);
  if (!version2 && srcFormat == D3DFMT_UNKNOWN) return Refuse(D3DERR_INVALIDCALL, "bad pixel depth");
  if (srcFormat == D3DFMT_UNKNOWN) {
    NASSERT(0);
    return Refuse(E_FAIL, "bad pixel depth");
  }
  // The canvas starts at (0, 0), so an origin of 4 and a width of 60 make it 64 wide. Both terms
  // are 16-bit values, so the sum cannot overflow.
  Canvas canvas{{}, h.xOrigin + h.width, h.yOrigin + h.height, 0, NDxGetFormatBytes(srcFormat)};
  if (canvas.width > kMaxCanvasSide || canvas.height > kMaxCanvasSide)
    return Refuse(D3DERR_INVALIDCALL, "too large a size");
  canvas.pitch = NDxCalcFormatPitch(srcFormat, canvas.width);
  if (canvas.pitch == 0) {
    NASSERT(canvas.pitch != 0);
    return pGraphics->DisplayError(D3DERR_INVALIDCALL, 3, "fnNCreateTextureTGA::NDxCalcFormatPitch");
  }
  // The data must be able to fill the image before its canvas is made.
  const size_t end = size - (version2 ? kFooter : 0);
  // An id field or map reaching past the end leaves 0 here instead of an unsigned wrap to a huge
  // count.
  const size_t left = at < end ? end - at : 0;
  const bool rle = type == 9 || type == 10;
  if (LeastPixelData(h, rle, canvas.bytes) > left)
    return Refuse(D3DERR_INVALIDCALL, "pixel data ends before the image");
  // Zero fill is what remains visible in the origin margin that the decoders do not write.
  canvas.bits.assign(size_t(canvas.pitch) * canvas.height, 0);
  if (rle) {
    if (!ReadRle(file + at, left, h, canvas))
      return Refuse(D3DERR_INVALIDCALL, "pixel data ends before the image");
  } else {
    ReadRaw(file + at, h, canvas);
  }
  Orient(canvas, h.descriptor);
  // The requested sizes go in by address, and the values they hold afterwards are used to create
  // the texture.
  if (FAILED(NDxCanvasTextureSide(pGraphics, "fnNCreateTextureTGA", true, canvas.width, &width)) ||
      FAILED(NDxCanvasTextureSide(pGraphics, "fnNCreateTextureTGA", false, canvas.height, &height)))
    return GRAPHICS_ERR_NOT_POW2;
  // The pixel memory belongs to the local canvas, so the call below has to finish with it before
  // this function returns.
  const t_NDxCanvas pixels{canvas.bits.data(), srcFormat, canvas.pitch, canvas.width, canvas.height, palette};
  return NDxCreateTextureFromCanvas(pGraphics, "fnNCreateTextureTGA", pixels, width, height, mipLevels, usage,
                                    format, pool, filter, mipFilter, colorKey, ppTexture);
}

}  // namespace qvk
