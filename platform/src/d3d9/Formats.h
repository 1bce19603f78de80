// Pixel formats of the layer's surfaces: sizes, and conversion to and from
// ARGB with 8 bits a channel.
#pragma once

#include <d3d9.h>

#include <cstdint>

namespace layer::d3d9 {

// Bytes a pixel of a colour format the layer stores (0 for one it does not).
int ColourBytes(D3DFORMAT format);
bool IsColourFormat(D3DFORMAT format);
bool IsDepthFormat(D3DFORMAT format);
// The largest value of a depth format (65535 for 16 bits, 2^24 - 1 for 24).
uint32_t DepthMax(D3DFORMAT format);

// A pixel as ARGB8888: 5-bit channels expand as (c << 3) | (c >> 2), 6-bit as
// (c << 2) | (c >> 4), 4-bit as c * 17, a 1-bit alpha as 0 or 255; formats
// without alpha read 255.
uint32_t ReadPixel(D3DFORMAT format, const uint8_t* pixel);
// A row of pixels as ARGB8888 (ReadPixel for each, the format decided once).
void ReadRow(D3DFORMAT format, const uint8_t* row, int count, uint32_t* out);
// Stores ARGB8888 by truncating each channel to the format's width.
void WritePixel(D3DFORMAT format, uint8_t* pixel, uint32_t argb);

// Bits each channel of a colour format keeps (alpha, red, green, blue).
struct ChannelBits {
  int a, r, g, b;
};
ChannelBits ChannelBitsOf(D3DFORMAT format);

}  // namespace layer::d3d9
