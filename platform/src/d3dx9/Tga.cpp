// Truevision TGA: colour-mapped (1, 9), true-colour (2, 10) and grey (3, 11)
// images, plain or run-length, in every origin; written as 32-bit true colour.
#include "Picture.h"

#include <algorithm>

namespace layer::d3dx9 {
namespace {

struct TgaHeader {
  uint32_t idLength, mapType, type, mapFirst, mapLength, mapBits, width, height, bits, descriptor;

  explicit TgaHeader(Bytes f)
      : idLength(f.U8(0)),
        mapType(f.U8(1)),
        type(f.U8(2)),
        mapFirst(f.U16(3)),
        mapLength(f.U16(5)),
        mapBits(f.U8(7)),
        width(f.U16(12)),
        height(f.U16(14)),
        bits(f.U8(16)),
        descriptor(f.U8(17)) {}

  uint32_t Kind() const { return type & 7; }  // 1 mapped, 2 true colour, 3 grey
  bool Rle() const { return type & 8; }
  size_t MapBytes() const { return mapType ? static_cast<size_t>(mapLength) * ((mapBits + 7) / 8) : 0; }
  // Types 9 to 11 are types 1 to 3 with the run-length bit, 8, added. Mapped pixels need a map and
  // 8-bit indices. True-colour and grey images may carry a map too, but its entries must have a
  // depth that ColourValue reads.
  bool Valid() const {
    if (type != 1 && type != 2 && type != 3 && type != 9 && type != 10 && type != 11) return false;
    if (mapType > 1 || (Kind() == 1 && (!mapType || bits != 8))) return false;
    if (mapType && mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32) return false;
    if (Kind() == 3 && bits != 8) return false;
    return Kind() != 2 || bits == 15 || bits == 16 || bits == 24 || bits == 32;
  }
};

uint32_t ColourValue(const uint8_t* p, uint32_t bits) {
  switch (bits) {
    case 15:
    case 16:
      // No mask covers the top bit, so a 16-bit value's top bit is not taken as alpha.
      return ChannelMasks{0x7C00, 0x03E0, 0x001F, 0}.Read(p[0] | (p[1] << 8));
    case 24:
      return Argb(255, p[2], p[1], p[0]);
    default:
      return Argb(p[3], p[2], p[1], p[0]);
  }
}

D3DFORMAT FormatOf(const TgaHeader& h) {
  if (h.Kind() == 1) return D3DFMT_P8;
  if (h.Kind() == 3) return D3DFMT_L8;
  if (h.bits == 32) return D3DFMT_A8R8G8B8;
  return h.bits == 24 ? D3DFMT_R8G8B8 : D3DFMT_X1R5G5B5;
}

// Turns one stored pixel value into ARGB.
uint32_t Pixel(const TgaHeader& h, const uint8_t* p, const std::vector<PALETTEENTRY>& palette) {
  // An index past the palette gives 0 instead of reading outside it.
  if (h.Kind() == 1) return p[0] < palette.size() ? PaletteArgb(palette[p[0]]) : 0;
  if (h.Kind() == 3) return Argb(255, p[0], p[0], p[0]);
  return ColourValue(p, h.bits);
}

}  // namespace

bool IsTga(Bytes file) {
  return file.Has(0, 18) && TgaHeader(file).Valid();
}

HRESULT DecodeTga(Bytes file, Picture& picture, bool infoOnly) {
  // IsTga must have accepted the file: neither the 18 header bytes nor the fields are checked
  // again here.
  const TgaHeader h(file);
  if (!picture.SetSize(h.width, h.height)) return D3DXERR_INVALIDDATA;
  picture.fileFormat = D3DXIFF_TGA;
  picture.format = FormatOf(h);
  size_t at = 18 + h.idLength;
  if (!file.Has(at, h.MapBytes())) return D3DXERR_INVALIDDATA;
  const size_t entryBytes = (h.mapBits + 7) / 8;
  // The map may start above entry 0: with mapFirst = 16 the first pass grows the palette to 17
  // entries and leaves 0 to 15 zero. Entries from 256 on are dropped, as an 8-bit index cannot
  // reach them, but the offset still moves past the whole map below.
  for (uint32_t i = 0; h.mapType && i < h.mapLength && h.mapFirst + i < 256; ++i) {
    const uint32_t argb = ColourValue(file.data + at + i * entryBytes, h.mapBits);
    picture.palette.resize(h.mapFirst + i + 1);
    picture.palette[h.mapFirst + i] = {static_cast<BYTE>(argb >> 16), static_cast<BYTE>(argb >> 8),
                                       static_cast<BYTE>(argb), static_cast<BYTE>(argb >> 24)};
  }
  at += h.MapBytes();
  if (infoOnly) return S_OK;
  picture.Allocate();
  const size_t bytes = (h.bits + 7) / 8;
  size_t repeat = 0, literal = 0;  // what is left of the current run-length packet
  for (uint32_t& pixel : picture.argb) {
    // A packet head is read once the last packet is used up: 0x83 repeats one value 4 times, 0x03
    // is followed by 4 separate values. The counts are not reset at a row's end, so a packet may
    // run into the next row.
    if (h.Rle() && repeat == 0 && literal == 0) {
      if (!file.Has(at, 1)) return D3DXERR_INVALIDDATA;
      const uint32_t head = file.U8(at++);
      ((head & 0x80) ? repeat : literal) = (head & 0x7F) + 1;
    }
    if (!file.Has(at, bytes)) return D3DXERR_INVALIDDATA;
    pixel = Pixel(h, file.data + at, picture.palette);
    // The offset stays on a repeated value until its last use, then steps over it once.
    if (repeat > 0) {
      if (--repeat == 0) at += bytes;
    } else {
      if (literal > 0) --literal;
      at += bytes;
    }
  }
  // Without bit 0x20 the file starts with the bottom row.
  if (!(h.descriptor & 0x20)) picture.FlipRows();
  // Bit 0x10 means that each row is stored right to left.
  if (h.descriptor & 0x10) {
    for (UINT y = 0; y < picture.height; ++y)
      std::reverse(&picture.At(0, y), &picture.At(0, y) + picture.width);
  }
  return S_OK;
}

void EncodeTga(const Picture& picture, std::vector<uint8_t>& file) {
  file.assign(18, 0);
  file[2] = 2;
  file[12] = static_cast<uint8_t>(picture.width);
  file[13] = static_cast<uint8_t>(picture.width >> 8);
  file[14] = static_cast<uint8_t>(picture.height);
  file[15] = static_cast<uint8_t>(picture.height >> 8);
  file[16] = 32;
  file[17] = 0x28;  // 8 alpha bits, top row first
  // Little-endian ARGB gives blue, green, red, alpha, the order ColourValue reads for 32 bits.
  for (uint32_t pixel : picture.argb) PutLe(file, pixel, 4);
}

}  // namespace layer::d3dx9
