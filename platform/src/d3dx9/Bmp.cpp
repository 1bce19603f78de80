// Windows bitmaps: core (12-byte) and info (40 bytes and longer) headers,
// 1/4/8-bit palettes, 16/24/32-bit pixels, plain or bit fields.
#include "Picture.h"

namespace layer::d3dx9 {
namespace {

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;

struct BmpLayout {
  uint32_t headerSize;
  int32_t width;
  int32_t height;  // negative: rows top-down
  uint32_t bits;
  uint32_t compression = kBiRgb;
  uint32_t colours = 0;
  ChannelMasks masks{};
};

// Fills layout and checks that the header's bytes are there; DecodeBmp judges most of the values
// later. The length at offset 14 picks the kind: a 12-byte header has 16-bit sides and no
// compression field, so the defaults stand.
bool ReadLayout(Bytes file, BmpLayout& layout) {
  if (!file.Has(14, 4)) return false;
  layout.headerSize = file.U32(14);
  if (layout.headerSize == 12) {
    if (!file.Has(14, 12)) return false;
    layout.width = static_cast<int32_t>(file.U16(18));
    layout.height = static_cast<int32_t>(file.U16(20));
    layout.bits = file.U16(24);
    return true;
  }
  if (layout.headerSize < 40 || !file.Has(14, layout.headerSize)) return false;
  layout.width = static_cast<int32_t>(file.U32(18));
  layout.height = static_cast<int32_t>(file.U32(22));
  layout.bits = file.U16(28);
  layout.compression = file.U32(30);
  layout.colours = file.U32(46);
  if (layout.compression == kBiBitfields) {
    // The masks sit at offset 54 either way: behind a 40-byte header (14 + 40 = 54) or inside a
    // longer one. Alpha is read only from headers of 56 bytes or more, since 14 + 56 = 70 covers
    // offsets 66 to 69.
    if (!file.Has(54, 12)) return false;
    layout.masks = {file.U32(54), file.U32(58), file.U32(62), layout.headerSize >= 56 ? file.U32(66) : 0};
  } else if (layout.bits == 16) {
    layout.masks = {0x7C00, 0x03E0, 0x001F, 0};
  } else {
    layout.masks = {0xFF0000, 0xFF00, 0xFF, 0};
  }
  return true;
}

D3DFORMAT FormatOf(const BmpLayout& layout) {
  if (layout.bits <= 8) return D3DFMT_P8;
  if (layout.bits == 24) return D3DFMT_R8G8B8;
  // The green mask tells the 16-bit formats apart: 0x07E0 is six bits wide and so means 5-6-5.
  if (layout.bits == 16) {
    if (layout.masks.g == 0x07E0) return D3DFMT_R5G6B5;
    if (layout.masks.g == 0x00F0 && layout.masks.a == 0xF000) return D3DFMT_A4R4G4B4;
    return layout.masks.a ? D3DFMT_A1R5G5B5 : D3DFMT_X1R5G5B5;
  }
  return layout.masks.a ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
}

bool ReadPalette(Bytes file, const BmpLayout& layout, std::vector<PALETTEENTRY>& palette) {
  const size_t entryBytes = layout.headerSize == 12 ? 3 : 4;
  // A colour count of zero means the full table: 4-bit pixels give 1 << 4 = 16 entries.
  size_t count = layout.colours ? layout.colours : (1u << layout.bits);
  if (count > 256) return false;
  const size_t start = 14 + layout.headerSize;
  if (!file.Has(start, count * entryBytes)) return false;
  palette.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const size_t at = start + i * entryBytes;
    // Entries are stored blue, green, red. peFlags gets 255 because PaletteArgb uses it as alpha.
    palette[i] = {static_cast<BYTE>(file.U8(at + 2)), static_cast<BYTE>(file.U8(at + 1)),
                  static_cast<BYTE>(file.U8(at)), 255};
  }
  return true;
}

uint32_t ReadPixel(const uint8_t* row, UINT x, const BmpLayout& layout,
                   const std::vector<PALETTEENTRY>& palette) {
  if (layout.bits <= 8) {
    const uint32_t bitPos = x * layout.bits;
    // The leftmost pixel is in the highest bits. At 4 bits, x = 3 gives bitPos 12, so byte 1 is
    // shifted by 8 - 4 - 4 = 0 and the mask 15 keeps its low half.
    const uint32_t index = (row[bitPos / 8] >> (8 - layout.bits - bitPos % 8)) & ((1u << layout.bits) - 1);
    // A short palette leaves some indices without an entry; these read as opaque black.
    return index < palette.size() ? PaletteArgb(palette[index]) : 0xFF000000u;
  }
  const uint8_t* p = row + x * (layout.bits / 8);
  if (layout.bits == 24) return Argb(255, p[2], p[1], p[0]);
  const uint32_t value =
      layout.bits == 16 ? (p[0] | (p[1] << 8)) : (p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24));
  return layout.masks.Read(value);
}

}  // namespace

bool IsBmp(Bytes file) {
  return file.Has(0, 2) && file.data[0] == 'B' && file.data[1] == 'M';
}

HRESULT DecodeBmp(Bytes file, Picture& picture, bool infoOnly) {
  BmpLayout layout{};
  if (!ReadLayout(file, layout)) return D3DXERR_INVALIDDATA;
  const bool known = layout.bits == 1 || layout.bits == 4 || layout.bits == 8 || layout.bits == 16 ||
                     layout.bits == 24 || layout.bits == 32;
  const bool plain =
      layout.compression == kBiRgb || (layout.compression == kBiBitfields && layout.bits >= 16);
  // Negated as unsigned, so the smallest int32_t does not overflow: it becomes 0x80000000, which
  // SetSize refuses.
  const UINT height =
      layout.height < 0 ? 0u - static_cast<UINT>(layout.height) : static_cast<UINT>(layout.height);
  if (!known || !plain || layout.width <= 0 || !picture.SetSize(static_cast<UINT>(layout.width), height))
    return D3DXERR_INVALIDDATA;
  picture.fileFormat = D3DXIFF_BMP;
  picture.format = FormatOf(layout);
  if (layout.bits <= 8 && !ReadPalette(file, layout, picture.palette)) return D3DXERR_INVALIDDATA;
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words, 16
  // bytes.
  const size_t stride = (static_cast<size_t>(picture.width) * layout.bits + 31) / 32 * 4;
  const size_t offset = file.Has(10, 4) ? file.U32(10) : 0;
  // Checked before the infoOnly return, so a file cut short fails there too. SetSize has bounded
  // the sides by now, which keeps the product small.
  if (!file.Has(offset, stride * picture.height)) return D3DXERR_INVALIDDATA;
  if (infoOnly) return S_OK;
  picture.Allocate();
  for (UINT y = 0; y < picture.height; ++y) {
    const uint8_t* row = file.data + offset + stride * y;
    for (UINT x = 0; x < picture.width; ++x) picture.At(x, y) = ReadPixel(row, x, layout, picture.palette);
  }
  if (layout.height > 0) picture.FlipRows();
  return S_OK;
}

// Writes 24-bit rows, bottom row first, so alpha is lost. file must be empty on entry, as the
// resize to 54 counts from its start.
void EncodeBmp(const Picture& picture, std::vector<uint8_t>& file) {
  const uint32_t stride = (picture.width * 3 + 3) & ~3u;
  const uint32_t size = 54 + stride * picture.height;
  file.reserve(size);
  file.push_back('B');
  file.push_back('M');
  for (uint32_t v : {size, 0u, 54u, 40u, picture.width, picture.height}) PutLe(file, v, 4);
  PutLe(file, 1, 2);
  PutLe(file, 24, 2);
  // Zeros the rest of the header, including the compression field, where 0 is kBiRgb.
  file.resize(54, 0);
  for (UINT y = picture.height; y-- > 0;) {
    for (UINT x = 0; x < picture.width; ++x)
      PutLe(file, picture.argb[static_cast<size_t>(y) * picture.width + x], 3);
    file.resize(file.size() + stride - picture.width * 3, 0);
  }
}

}  // namespace layer::d3dx9
