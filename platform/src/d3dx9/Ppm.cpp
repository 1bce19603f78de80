// Portable pixmaps and greymaps: P3 (text), P5 and P6 (binary), up to 16
// bits a sample.
#include "Picture.h"

#include <cctype>
#include <string>

namespace layer::d3dx9 {
namespace {

// Reads the header's whitespace-separated numbers and comments.
struct PpmCursor {
  Bytes file;
  size_t at;

  // Skips whitespace and comments, then reads digits and stops on the first byte after them. False
  // when no digit follows or the value needs more than 32 bits.
  bool Number(uint32_t& out) {
    while (at < file.size && (std::isspace(file.data[at]) || file.data[at] == '#')) {
      if (file.data[at] == '#') {
        while (at < file.size && file.data[at] != '\n') ++at;
      } else {
        ++at;
      }
    }
    if (at >= file.size || !std::isdigit(file.data[at])) return false;
    uint64_t value = 0;
    // Testing before each digit keeps value at or below 0xFFFFFFFF * 10 + 9, which 64 bits hold.
    while (at < file.size && std::isdigit(file.data[at]) && value <= 0xFFFFFFFFu)
      value = value * 10 + (file.data[at++] - '0');
    out = static_cast<uint32_t>(value);
    return value <= 0xFFFFFFFFu;
  }
};

// One sample scaled to 8 bits; false past the end of the data.
bool Sample(PpmCursor& cursor, bool text, uint32_t maxValue, uint32_t& out) {
  uint32_t value = 0;
  if (text) {
    if (!cursor.Number(value)) return false;
  } else {
    const size_t bytes = maxValue > 255 ? 2 : 1;
    if (!cursor.file.Has(cursor.at, bytes)) return false;
    // Two-byte samples store the high byte first.
    value = bytes == 2 ? (cursor.file.U8(cursor.at) << 8) | cursor.file.U8(cursor.at + 1)
                       : cursor.file.U8(cursor.at);
    cursor.at += bytes;
  }
  // Clamps to maxValue, then rounds to nearest: 7 out of 15 gives (1785 + 7) / 15 = 119. maxValue
  // must not be 0, which DecodePpm checks; at 65535 the product still fits 32 bits.
  out = (std::min(value, maxValue) * 255 + maxValue / 2) / maxValue;
  return true;
}

}  // namespace

bool IsPpm(Bytes file) {
  return file.Has(0, 2) && file.data[0] == 'P' &&
         (file.data[1] == '3' || file.data[1] == '5' || file.data[1] == '6');
}

HRESULT DecodePpm(Bytes file, Picture& picture, bool infoOnly) {
  // Starts past the two magic bytes. IsPpm must have accepted the file, since a second byte other
  // than 3 or 5 is decoded as P6 here.
  PpmCursor cursor{file, 2};
  uint32_t width = 0, height = 0, maxValue = 0;
  if (!cursor.Number(width) || !cursor.Number(height) || !cursor.Number(maxValue)) return D3DXERR_INVALIDDATA;
  if (maxValue == 0 || maxValue > 65535 || !picture.SetSize(width, height)) return D3DXERR_INVALIDDATA;
  const bool grey = file.data[1] == '5', text = file.data[1] == '3';
  picture.fileFormat = D3DXIFF_PPM;
  picture.format = grey ? D3DFMT_L8 : D3DFMT_X8R8G8B8;
  if (infoOnly) return S_OK;
  ++cursor.at;  // the single whitespace after the header
  picture.Allocate();
  // P5 takes one sample a pixel, P3 and P6 take three. Data that ends early fails the whole
  // decode.
  for (uint32_t& pixel : picture.argb) {
    uint32_t r = 0, g = 0, b = 0;
    if (!Sample(cursor, text, maxValue, r)) return D3DXERR_INVALIDDATA;
    if (grey) {
      g = b = r;
    } else if (!Sample(cursor, text, maxValue, g) || !Sample(cursor, text, maxValue, b)) {
      return D3DXERR_INVALIDDATA;
    }
    pixel = Argb(255, r, g, b);
  }
  return S_OK;
}

// Writes binary P6 with 8-bit samples, red first; alpha is dropped.
void EncodePpm(const Picture& picture, std::vector<uint8_t>& file) {
  const std::string header =
      "P6\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n255\n";
  file.assign(header.begin(), header.end());
  for (uint32_t pixel : picture.argb) {
    file.push_back(static_cast<uint8_t>(pixel >> 16));
    file.push_back(static_cast<uint8_t>(pixel >> 8));
    file.push_back(static_cast<uint8_t>(pixel));
  }
}

}  // namespace layer::d3dx9
