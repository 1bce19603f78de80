/*
 * Picks the reader or writer for an image file and supplies pixel helpers they share.
 * DecodePicture tests the content against one kind after another and lets the first match decode;
 * EncodePicture goes by the kind asked for. Picture carries the pixels between them as ARGB words.
 * ChannelMasks::Read makes such words from masked pixels through Channel and Widen.
 */
#include "Picture.h"

#include <algorithm>
#include <bit>

namespace layer::d3dx9 {
namespace {

// A channel of `bits` bits widened to 8 by repeating its bits, as the device
// expands its own formats.
uint32_t Widen(uint32_t value, int bits) {
  if (bits == 0) return 0;
  if (bits >= 8) return value >> (bits - 8);
  uint32_t out = 0;
  int have = 0;
  // Five bits 10000 become 1000010000 after two rounds; the shift by 10 - 8 leaves 10000100, which
  // is 132. All ones give 255.
  while (have < 8) {
    out = (out << bits) | value;
    have += bits;
  }
  return out >> (have - 8);
}

uint32_t Channel(uint32_t value, uint32_t mask) {
  // A zero mask would lead to a shift by 32, which is undefined.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  return Widen((value & mask) >> shift, bits);
}

}  // namespace

bool Picture::SetSize(UINT w, UINT h) {
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return false;
  width = w;
  height = h;
  return true;
}

void Picture::FlipRows() {
  // Stops at half the height, so the middle row of an odd height stays in place.
  for (UINT y = 0; y < height / 2; ++y) {
    std::swap_ranges(&At(0, y), &At(0, y) + width, &At(0, height - 1 - y));
  }
}

uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

uint32_t PaletteArgb(const PALETTEENTRY& entry) {
  // peFlags is taken as alpha, so a reader must fill it.
  return Argb(entry.peFlags, entry.peRed, entry.peGreen, entry.peBlue);
}

uint32_t ChannelMasks::Read(uint32_t value) const {
  return Argb(a == 0 ? 255 : Channel(value, a), Channel(value, r), Channel(value, g), Channel(value, b));
}

HRESULT DecodePicture(Bytes file, Picture& picture, bool infoOnly) {
  // Drops what an earlier read left. A reader that fails can still leave size or format set.
  picture = Picture{};
  if (file.data == nullptr) return D3DXERR_INVALIDDATA;
  if (IsBmp(file)) return DecodeBmp(file, picture, infoOnly);
  if (IsPng(file)) return DecodePng(file, picture, infoOnly);
  if (IsJpeg(file)) return DecodeJpeg(file, picture, infoOnly);
  if (IsDds(file)) return DecodeDds(file, picture, infoOnly);
  if (IsPpm(file)) return DecodePpm(file, picture, infoOnly);
  if (IsTga(file)) return DecodeTga(file, picture, infoOnly);
  return D3DXERR_INVALIDDATA;
}

bool EncodePicture(D3DXIMAGE_FILEFORMAT kind, const Picture& picture, std::vector<uint8_t>& file) {
  // The writers append, and some pad to a fixed length counted from the start, so file must be
  // empty.
  file.clear();
  switch (kind) {
    case D3DXIFF_BMP:
    case D3DXIFF_DIB:
      EncodeBmp(picture, file);
      return true;
    case D3DXIFF_JPG:
      return EncodeJpeg(picture, file);
    case D3DXIFF_TGA:
      EncodeTga(picture, file);
      return true;
    case D3DXIFF_PNG:
      return EncodePng(picture, file);
    case D3DXIFF_DDS:
      EncodeDds(picture, file);
      return true;
    case D3DXIFF_PPM:
      EncodePpm(picture, file);
      return true;
    default:
      return false;
  }
}

}  // namespace layer::d3dx9
