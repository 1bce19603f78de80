// DirectDraw surface files: level 0 of uncompressed (bit masks) and DXT1-5
// images; written as 32-bit uncompressed.
#include "Picture.h"

namespace layer::d3dx9 {
namespace {

constexpr size_t kHeader = 128;  // magic and the 124-byte header
constexpr uint32_t kFourCcFlag = 0x4;
constexpr uint32_t kAlphaFlag = 0x1;

// The first letter goes into the lowest byte, as in Bytes::U32, so the result compares directly
// with a word of the file.
uint32_t FourCc(const char* text) {
  return uint32_t(uint8_t(text[0])) | (uint32_t(uint8_t(text[1])) << 8) | (uint32_t(uint8_t(text[2])) << 16) |
         (uint32_t(uint8_t(text[3])) << 24);
}

uint32_t From565(uint32_t v) {
  return ChannelMasks{0xF800, 0x07E0, 0x001F, 0}.Read(v);
}

// Weights each colour channel by wa and wb over total and sets alpha to 255. The division rounds
// down; 255 and 0 with weights 2 and 1 give 510 / 3 = 170.
uint32_t Mix(uint32_t a, uint32_t b, uint32_t wa, uint32_t wb, uint32_t total) {
  uint32_t out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    out |= ((((a >> shift) & 255) * wa + ((b >> shift) & 255) * wb) / total) << shift;
  }
  return out;
}

// The 16 colours of a colour block; fourColours: DXT2-5 blocks never use the
// three-colour form.
void ColourBlock(const uint8_t* block, bool fourColours, uint32_t (&out)[16]) {
  const uint32_t c0 = block[0] | (block[1] << 8), c1 = block[2] | (block[3] << 8);
  uint32_t table[4] = {From565(c0), From565(c1), 0, 0};
  // In DXT1 the order of the two stored colours selects the form: c0 above c1 gives two in-between
  // colours, otherwise one halfway colour and a transparent black entry. The raw 565 values are
  // compared, not the widened ones.
  if (c0 > c1 || fourColours) {
    table[2] = Mix(table[0], table[1], 2, 1, 3);
    table[3] = Mix(table[0], table[1], 1, 2, 3);
  } else {
    table[2] = Mix(table[0], table[1], 1, 1, 2);
    table[3] = 0;
  }
  const uint32_t bits = block[4] | (block[5] << 8) | (block[6] << 16) | (uint32_t(block[7]) << 24);
  // Two bits per pixel, row by row from the lowest bits: pixel 5 uses bits 10 and 11.
  for (int i = 0; i < 16; ++i) out[i] = table[(bits >> (2 * i)) & 3];
}

// Replaces the alpha that ColourBlock set, so it must run after it. Two pixels share a byte, the
// even one in the low half. The factor 17 stretches 4 bits to 8: 15 becomes 255 and 10 becomes
// 170.
void ExplicitAlpha(const uint8_t* block, uint32_t (&out)[16]) {
  for (int i = 0; i < 16; ++i) {
    const uint32_t a = (block[i / 2] >> ((i & 1) * 4)) & 15;
    out[i] = (out[i] & 0xFFFFFF) | ((a * 17) << 24);
  }
}

void InterpolatedAlpha(const uint8_t* block, uint32_t (&out)[16]) {
  const uint32_t a0 = block[0], a1 = block[1];
  uint32_t table[8] = {a0, a1};
  for (uint32_t i = 2; i < 8; ++i) {
    // With a0 above a1 the other six entries are steps between them: 200 and 60 give table[2] = (6
    // * 200 + 60) / 7 = 180. Otherwise there are four steps, and the last two entries are 0 and
    // 255.
    table[i] = a0 > a1 ? ((8 - i) * a0 + (i - 1) * a1) / 7
                       : (i < 6 ? ((6 - i) * a0 + (i - 1) * a1) / 5 : (i == 6 ? 0 : 255));
  }
  uint64_t bits = 0;
  // Sixteen 3-bit indices take 48 bits, so each byte is widened to 64 bits before its shift.
  for (int i = 0; i < 6; ++i) bits |= uint64_t(block[2 + i]) << (8 * i);
  for (int i = 0; i < 16; ++i) out[i] = (out[i] & 0xFFFFFF) | (table[(bits >> (3 * i)) & 7] << 24);
}

HRESULT DecodeBlocks(Bytes file, uint32_t fourCc, Picture& picture) {
  const bool dxt1 = fourCc == FourCc("DXT1");
  const size_t blockBytes = dxt1 ? 8 : 16;
  // Blocks at the right and bottom edges are stored whole: width 5 gives (5 + 3) / 4 = 2 blocks.
  // The loop below drops their pixels outside the picture.
  const UINT bw = (picture.width + 3) / 4, bh = (picture.height + 3) / 4;
  if (!file.Has(kHeader, blockBytes * bw * bh)) return D3DXERR_INVALIDDATA;
  picture.Allocate();
  const uint8_t* block = file.data + kHeader;
  for (UINT by = 0; by < bh; ++by) {
    for (UINT bx = 0; bx < bw; ++bx, block += blockBytes) {
      uint32_t texels[16];
      // The colour part is the last 8 bytes: offset 0 in a DXT1 block, offset 8 in the others,
      // whose first half holds alpha.
      ColourBlock(block + blockBytes - 8, !dxt1, texels);
      if (fourCc == FourCc("DXT2") || fourCc == FourCc("DXT3")) ExplicitAlpha(block, texels);
      if (fourCc == FourCc("DXT4") || fourCc == FourCc("DXT5")) InterpolatedAlpha(block, texels);
      for (UINT i = 0; i < 16; ++i) {
        const UINT x = bx * 4 + i % 4, y = by * 4 + i / 4;
        if (x < picture.width && y < picture.height) picture.At(x, y) = texels[i];
      }
    }
  }
  return S_OK;
}

D3DFORMAT MaskFormat(uint32_t bits, const ChannelMasks& m) {
  if (bits == 32) return m.a ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
  if (bits == 24) return D3DFMT_R8G8B8;
  if (bits == 16 && m.g == 0x07E0) return D3DFMT_R5G6B5;
  if (bits == 16 && m.g == 0x00F0) return m.a ? D3DFMT_A4R4G4B4 : D3DFMT_X4R4G4B4;
  if (bits == 16) return m.a ? D3DFMT_A1R5G5B5 : D3DFMT_X1R5G5B5;
  return m.a ? D3DFMT_A8L8 : D3DFMT_L8;
}

HRESULT DecodeMasks(Bytes file, uint32_t bits, const ChannelMasks& masks, Picture& picture) {
  const size_t bytes = bits / 8;
  // Rows are taken to follow each other without padding; the header's pitch field is not
  // consulted.
  const size_t pitch = bytes * picture.width;
  if (!file.Has(kHeader, pitch * picture.height)) return D3DXERR_INVALIDDATA;
  picture.Allocate();
  const bool grey = bits <= 16 && masks.r == masks.g && masks.g == masks.b;
  for (UINT y = 0; y < picture.height; ++y) {
    for (UINT x = 0; x < picture.width; ++x) {
      const uint8_t* p = file.data + kHeader + pitch * y + bytes * x;
      uint32_t v = 0;
      for (size_t i = 0; i < bytes; ++i) v |= uint32_t(p[i]) << (8 * i);
      uint32_t argb = masks.Read(v);
      if (grey) argb = (argb & 0xFF000000u) | ((argb & 0xFF) * 0x010101u);
      picture.At(x, y) = argb;
    }
  }
  return S_OK;
}

}  // namespace

bool IsDds(Bytes file) {
  return file.Has(0, 4) && file.U32(0) == FourCc("DDS ");
}

HRESULT DecodeDds(Bytes file, Picture& picture, bool infoOnly) {
  // With the whole header present, the fixed offsets read below need no checks of their own.
  if (!file.Has(0, kHeader) || file.U32(4) != 124) return D3DXERR_INVALIDDATA;
  if (!picture.SetSize(file.U32(16), file.U32(12))) return D3DXERR_INVALIDDATA;
  picture.fileFormat = D3DXIFF_DDS;
  const uint32_t flags = file.U32(80), fourCc = file.U32(84), bits = file.U32(88);
  if (flags & kFourCcFlag) {
    const bool known = fourCc == FourCc("DXT1") || fourCc == FourCc("DXT2") || fourCc == FourCc("DXT3") ||
                       fourCc == FourCc("DXT4") || fourCc == FourCc("DXT5");
    if (!known) return D3DXERR_INVALIDDATA;
    // Direct3D defines its DXT formats as these four-letter codes, so the value carries over
    // unchanged.
    picture.format = static_cast<D3DFORMAT>(fourCc);
    // An infoOnly read ends before the pixel data is measured, so a file cut short after its
    // header still reports size and format.
    return infoOnly ? S_OK : DecodeBlocks(file, fourCc, picture);
  }
  const ChannelMasks masks{file.U32(92), file.U32(96), file.U32(100),
                           (flags & kAlphaFlag) ? file.U32(104) : 0};
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return D3DXERR_INVALIDDATA;
  picture.format = MaskFormat(bits, masks);
  return infoOnly ? S_OK : DecodeMasks(file, bits, masks, picture);
}

void EncodeDds(const Picture& picture, std::vector<uint8_t>& file) {
  PutLe(file, FourCc("DDS "), 4);
  // size, flags (caps, height, width, pitch, pixel format), height, width, pitch
  for (uint32_t v : {124u, 0x100Fu, picture.height, picture.width, picture.width * 4}) PutLe(file, v, 4);
  // Zeros up to offset 76, where the pixel format starts. Like the resize to kHeader, this needs
  // file to be empty on entry.
  file.resize(76, 0);
  // pixel format: size, flags (alpha pixels, RGB), no FourCC, 32 bits, masks
  for (uint32_t v : {32u, 0x41u, 0u, 32u, 0xFF0000u, 0xFF00u, 0xFFu, 0xFF000000u}) PutLe(file, v, 4);
  PutLe(file, 0x1000, 4);  // caps: texture
  file.resize(kHeader, 0);
  for (uint32_t pixel : picture.argb) PutLe(file, pixel, 4);
}

}  // namespace layer::d3dx9
