// Image files decoded to ARGB pixels and encoded from them: one reader and
// one writer per file kind, chosen by content when reading.
#pragma once

#include <d3dx9image.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace layer::d3dx9 {

// The largest side the readers accept; larger sides are damaged data here.
constexpr UINT kMaxSide = 8192;

struct Picture {
  UINT width = 0;
  UINT height = 0;
  D3DFORMAT format = D3DFMT_UNKNOWN;  // what the file holds (the image information's format)
  D3DXIMAGE_FILEFORMAT fileFormat = D3DXIFF_BMP;
  std::vector<uint32_t> argb;         // top row first; empty after an information-only read
  std::vector<PALETTEENTRY> palette;  // a paletted source's entries (at most 256)

  // Sets the size after checking it; false for a zero or too large side.
  bool SetSize(UINT w, UINT h);
  // Makes room for the pixels of the size set.
  void Allocate() { argb.assign(static_cast<size_t>(width) * height, 0); }
  uint32_t& At(UINT x, UINT y) { return argb[static_cast<size_t>(y) * width + x]; }
  // Turns the rows upside down (readers of bottom-up files).
  void FlipRows();
};

// A read-only view of a file's bytes with bounded little-endian reads.
struct Bytes {
  const uint8_t* data;
  size_t size;

  bool Has(size_t offset, size_t count) const { return offset <= size && count <= size - offset; }
  uint32_t U8(size_t offset) const { return data[offset]; }
  uint32_t U16(size_t offset) const { return data[offset] | (data[offset + 1] << 8); }
  uint32_t U32(size_t offset) const { return U16(offset) | (U16(offset + 2) << 16); }
};

// Appends a little-endian value of `bytes` bytes.
inline void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b);
uint32_t PaletteArgb(const PALETTEENTRY& entry);

// Decodes a file by its content. infoOnly: size and format only, no pixels.
// D3DXERR_INVALIDDATA for content no reader knows or a damaged file.
HRESULT DecodePicture(Bytes file, Picture& picture, bool infoOnly);
// Encodes pixels as a file of the kind; false when the encoder fails.
bool EncodePicture(D3DXIMAGE_FILEFORMAT kind, const Picture& picture, std::vector<uint8_t>& file);

// One reader and writer per file kind. Readers are called only when their
// Is… test passed.
bool IsBmp(Bytes file);
HRESULT DecodeBmp(Bytes file, Picture& picture, bool infoOnly);
void EncodeBmp(const Picture& picture, std::vector<uint8_t>& file);
bool IsPng(Bytes file);
HRESULT DecodePng(Bytes file, Picture& picture, bool infoOnly);
bool EncodePng(const Picture& picture, std::vector<uint8_t>& file);
bool IsJpeg(Bytes file);
HRESULT DecodeJpeg(Bytes file, Picture& picture, bool infoOnly);
bool EncodeJpeg(const Picture& picture, std::vector<uint8_t>& file);
bool IsDds(Bytes file);
HRESULT DecodeDds(Bytes file, Picture& picture, bool infoOnly);
void EncodeDds(const Picture& picture, std::vector<uint8_t>& file);
bool IsPpm(Bytes file);
HRESULT DecodePpm(Bytes file, Picture& picture, bool infoOnly);
void EncodePpm(const Picture& picture, std::vector<uint8_t>& file);
// TGA has no magic: it is tried last, and its header must make sense.
bool IsTga(Bytes file);
HRESULT DecodeTga(Bytes file, Picture& picture, bool infoOnly);
void EncodeTga(const Picture& picture, std::vector<uint8_t>& file);

// Channels given by bit masks (BMP bit fields, DDS): each scaled to 8 bits; a
// zero alpha mask reads as opaque.
struct ChannelMasks {
  uint32_t r, g, b, a;
  uint32_t Read(uint32_t value) const;
};

}  // namespace layer::d3dx9
