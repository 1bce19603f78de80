/*
 * Converts between packed colour formats and 32-bit ARGB, and reports the size, depth range and
 * channel widths of a format. Pixels go through byte-wise, low byte first loads and stores, so
 * they need no alignment; reading widens each channel to 8 bits and writing cuts it back. A format
 * outside the tables gives 0 from the size, range and read functions, and a write to it leaves the
 * pixel alone.
 */
#include "Formats.h"

#include <algorithm>

namespace layer::d3d9 {
namespace {

// Repeating the top bits at the bottom makes full scale reach 255: 31 gives 248 | 7 = 255, and 16
// gives 128 | 4 = 132. The input must already be masked to 5 bits.
uint32_t Expand5(uint32_t c) {
  return (c << 3) | (c >> 2);
}
uint32_t Expand6(uint32_t c) {
  return (c << 2) | (c >> 4);
}
uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}
uint16_t Load16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
void Store16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
uint32_t Load32(const uint8_t* p) {
  // The cast keeps a top byte of 128 or more from being shifted into the sign bit of an int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void Store32(uint8_t* p, uint32_t v) {
  Store16(p, v);
  Store16(p + 2, v >> 16);
}

}  // namespace

int ColourBytes(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
      return 4;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
      return 2;
    default:
      return 0;
  }
}

bool IsColourFormat(D3DFORMAT format) {
  return ColourBytes(format) != 0;
}

bool IsDepthFormat(D3DFORMAT format) {
  return DepthMax(format) != 0;
}

uint32_t DepthMax(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_D16:
    case D3DFMT_D16_LOCKABLE:
      return 0xFFFF;
    case D3DFMT_D24S8:
    case D3DFMT_D24X8:
      return 0xFFFFFF;
    default:
      return 0;
  }
}

uint32_t ReadPixel(D3DFORMAT format, const uint8_t* pixel) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
      return Load32(pixel);
    case D3DFMT_X8R8G8B8:
      return Load32(pixel) | 0xFF000000u;
    case D3DFMT_R5G6B5: {
      uint32_t v = Load16(pixel);
      return Argb(255, Expand5(v >> 11), Expand6((v >> 5) & 63), Expand5(v & 31));
    }
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: {
      uint32_t v = Load16(pixel);
      // X1R5G5B5 ignores its stored top bit; only A1R5G5B5 takes its alpha from it.
      uint32_t a = (format == D3DFMT_X1R5G5B5 || (v & 0x8000)) ? 255 : 0;
      return Argb(a, Expand5((v >> 10) & 31), Expand5((v >> 5) & 31), Expand5(v & 31));
    }
    case D3DFMT_A4R4G4B4: {
      uint32_t v = Load16(pixel);
      // Times 17 copies the nibble into both halves of the byte: 10 becomes 170, which is 0xAA.
      return Argb((v >> 12) * 17, ((v >> 8) & 15) * 17, ((v >> 4) & 15) * 17, (v & 15) * 17);
    }
    default:
      return 0;
  }
}

namespace {

// With the format a template constant, the compiler can fold ReadPixel's switch away inside the
// loop.
template <D3DFORMAT kFormat>
void ReadRowOf(const uint8_t* row, int count, uint32_t* out) {
  for (int x = 0; x < count; ++x) out[x] = ReadPixel(kFormat, row + x * ColourBytes(kFormat));
}

}  // namespace

void ReadRow(D3DFORMAT format, const uint8_t* row, int count, uint32_t* out) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
      return ReadRowOf<D3DFMT_A8R8G8B8>(row, count, out);
    case D3DFMT_X8R8G8B8:
      return ReadRowOf<D3DFMT_X8R8G8B8>(row, count, out);
    case D3DFMT_R5G6B5:
      return ReadRowOf<D3DFMT_R5G6B5>(row, count, out);
    case D3DFMT_X1R5G5B5:
      return ReadRowOf<D3DFMT_X1R5G5B5>(row, count, out);
    case D3DFMT_A1R5G5B5:
      return ReadRowOf<D3DFMT_A1R5G5B5>(row, count, out);
    case D3DFMT_A4R4G4B4:
      return ReadRowOf<D3DFMT_A4R4G4B4>(row, count, out);
    default:
      std::fill_n(out, count, 0u);
  }
}

void WritePixel(D3DFORMAT format, uint8_t* pixel, uint32_t argb) {
  uint32_t a = argb >> 24, r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255;
  switch (format) {
    case D3DFMT_A8R8G8B8:
      Store32(pixel, argb);
      break;
    case D3DFMT_X8R8G8B8:
      Store32(pixel, argb | 0xFF000000u);
      break;
    case D3DFMT_R5G6B5:
      // For example 0xFFFF8000 has r 255, g 128 and b 0, which pack as 0xF800 | 0x0400 | 0 =
      // 0xFC00.
      Store16(pixel, ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
      break;
    case D3DFMT_X1R5G5B5:
      Store16(pixel, 0x8000 | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
      break;
    case D3DFMT_A1R5G5B5:
      // The single alpha bit is the top bit of a: 128 and above set it, 127 and below clear it.
      Store16(pixel, ((a >> 7) << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
      break;
    case D3DFMT_A4R4G4B4:
      Store16(pixel, ((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
      break;
    default:
      break;
  }
}

ChannelBits ChannelBitsOf(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_R5G6B5:
      return {8, 5, 6, 5};
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
      return {1, 5, 5, 5};
    case D3DFMT_A4R4G4B4:
      return {4, 4, 4, 4};
    // Formats the layer does not store also land here, so a result of 8 bits does not show that a
    // format is supported.
    default:
      return {8, 8, 8, 8};
  }
}

}  // namespace layer::d3d9
