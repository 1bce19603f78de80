// D3DXLoadSurfaceFromMemory: source pixels of the formats the program hands
// over, turned to ARGB, keyed, scaled by the filter and stored in the
// destination's format. D3DX writes the surface's pixels directly, as it
// would through an upload, so default-pool surfaces load too.
#include "SurfaceAccess.h"

#include "d3d9/Formats.h"

namespace layer::d3dx9 {
namespace {

using d3d9::ColourBytes;

// Bytes per source pixel; D3DXLoadSurfaceFromMemory refuses a format that gives 0. The listed
// formats are the ones ReadSource converts itself, so the two switches must change together.
int SourceBytes(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_P8:
    case D3DFMT_L8:
      return 1;
    case D3DFMT_A8L8:
    case D3DFMT_X4R4G4B4:
      return 2;
    case D3DFMT_R8G8B8:
      return 3;
    default:
      return ColourBytes(format);
  }
}

// p must have SourceBytes(format) readable bytes, and palette must be set for P8. Values are
// little-endian, so R8G8B8 lies in memory as blue, green, red.
uint32_t ReadSource(D3DFORMAT format, const uint8_t* p, const PALETTEENTRY* palette) {
  switch (format) {
    case D3DFMT_P8:
      return PaletteArgb(palette[p[0]]);
    case D3DFMT_L8:
      return Argb(255, p[0], p[0], p[0]);
    case D3DFMT_A8L8:
      return Argb(p[1], p[0], p[0], p[0]);
    case D3DFMT_X4R4G4B4:
      return ChannelMasks{0x0F00, 0x00F0, 0x000F, 0}.Read(p[0] | (p[1] << 8));
    case D3DFMT_R8G8B8:
      return Argb(255, p[2], p[1], p[0]);
    default:
      return d3d9::ReadPixel(format, p);
  }
}

// The average of the source pixels that a destination pixel covers.
uint32_t Area(const Picture& from, UINT x0, UINT x1, UINT y0, UINT y1) {
  // Sums the four channels apart and rounds to nearest: a sum of 10 over 4 pixels gives (10 + 2) /
  // 4 = 3. Neither range may be empty, or n would be 0.
  uint64_t sum[4] = {};
  for (UINT y = y0; y < y1; ++y) {
    for (UINT x = x0; x < x1; ++x) {
      const uint32_t v = from.argb[static_cast<size_t>(y) * from.width + x];
      for (int c = 0; c < 4; ++c) sum[c] += (v >> (8 * c)) & 255;
    }
  }
  const uint64_t n = static_cast<uint64_t>(x1 - x0) * (y1 - y0);
  uint32_t out = 0;
  for (int c = 0; c < 4; ++c) out |= static_cast<uint32_t>((sum[c] + n / 2) / n) << (8 * c);
  return out;
}

// The destination pixel (x, y) of a dw x dh area filled from `from`.
uint32_t Sample(const Picture& from, UINT x, UINT y, UINT dw, UINT dh, DWORD filter) {
  // The low byte selects the kind of filter; the higher bits are ignored.
  const DWORD kind = filter & 0xFF;
  if (kind == D3DX_FILTER_NONE) {
    // Copies unscaled from the top left corner; destination pixels beyond the source become 0.
    return x < from.width && y < from.height ? from.argb[static_cast<size_t>(y) * from.width + x] : 0;
  }
  // Finds the source span of the pixel. From 4 pixels to 2, x = 1 gives x0 = 2 and x1 = 4, so two
  // columns are averaged. From 2 to 4, x = 0 gives x0 = 0 and an end of 1 * 2 / 4 = 0, which the
  // max below raises to 1 so that the span is not empty.
  const UINT x0 = static_cast<UINT>(uint64_t(x) * from.width / dw);
  const UINT y0 = static_cast<UINT>(uint64_t(y) * from.height / dh);
  if (kind == D3DX_FILTER_POINT) return from.argb[static_cast<size_t>(y0) * from.width + x0];
  const UINT x1 = std::max(x0 + 1, static_cast<UINT>(uint64_t(x + 1) * from.width / dw));
  const UINT y1 = std::max(y0 + 1, static_cast<UINT>(uint64_t(y + 1) * from.height / dh));
  return Area(from, x0, x1, y0, y1);
}

// Refuses empty rectangles as well as those outside the surface. The signed tests come first, so
// the casts see positive values.
bool ValidRect(const RECT& r, UINT width, UINT height) {
  return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && UINT(r.right) <= width &&
         UINT(r.bottom) <= height;
}

}  // namespace

HRESULT StorePicture(IDirect3DSurface9* surface, const RECT* destRect, const Picture& picture, DWORD filter) {
  // This runs the queued draws before any pixel changes, so an earlier draw cannot land on top of
  // the new picture.
  d3d9::Image* image = WritableImage(surface);
  if (image == nullptr) return D3DERR_INVALIDCALL;
  const RECT whole{0, 0, LONG(image->width), LONG(image->height)};
  const RECT area = destRect ? *destRect : whole;
  if (!ValidRect(area, image->width, image->height)) return D3DERR_INVALIDCALL;
  const UINT dw = UINT(area.right - area.left), dh = UINT(area.bottom - area.top);
  const int bytes = ColourBytes(image->format);
  for (UINT y = 0; y < dh; ++y) {
    uint8_t* row = image->Row(area.top + int(y)) + area.left * bytes;
    for (UINT x = 0; x < dw; ++x)
      d3d9::WritePixel(image->format, row + x * bytes, Sample(picture, x, y, dw, dh, filter));
  }
  image->MarkChanged();
  return D3D_OK;
}

}  // namespace layer::d3dx9

HRESULT WINAPI D3DXLoadSurfaceFromMemory(IDirect3DSurface9* destSurface, const PALETTEENTRY*,
                                         const RECT* destRect, LPCVOID srcMemory, D3DFORMAT srcFormat,
                                         UINT srcPitch, const PALETTEENTRY* srcPalette, const RECT* srcRect,
                                         DWORD filter, D3DCOLOR colorKey) {
  using namespace layer::d3dx9;
  const int bytes = SourceBytes(srcFormat);
  if (destSurface == nullptr || srcMemory == nullptr || srcRect == nullptr || bytes == 0 ||
      (srcFormat == D3DFMT_P8 && srcPalette == nullptr))
    return D3DERR_INVALIDCALL;
  const RECT& r = *srcRect;
  Picture picture;
  // The right edge must fit in one row of srcPitch bytes. The memory's length is not passed in, so
  // the caller must supply every row up to r.bottom.
  if (r.left < 0 || r.top < 0 || r.right <= r.left || r.bottom <= r.top ||
      !picture.SetSize(UINT(r.right - r.left), UINT(r.bottom - r.top)) ||
      uint64_t(r.right) * UINT(bytes) > srcPitch)
    return D3DERR_INVALIDCALL;
  picture.Allocate();
  const auto* base = static_cast<const uint8_t*>(srcMemory);
  for (UINT y = 0; y < picture.height; ++y) {
    const uint8_t* row = base + size_t(r.top + int(y)) * srcPitch + size_t(r.left) * bytes;
    for (UINT x = 0; x < picture.width; ++x) {
      const uint32_t argb = ReadSource(srcFormat, row + size_t(x) * bytes, srcPalette);
      // A key of 0 turns keying off. The key is compared in all four channels after conversion, so
      // an R8G8B8 pixel can match only a key with alpha 0xFF. Matches become 0 before scaling, so
      // averaging blends them with their neighbours.
      picture.At(x, y) = (colorKey != 0 && argb == colorKey) ? 0 : argb;
    }
  }
  return StorePicture(destSurface, destRect, picture, filter);
}
