/*
 * Builds three little-endian image and palette formats by appending fields to a string through
 * Put. Sizes in the headers come from the data given, while widths, heights and colour counts are
 * written as the caller states them, without a check that they agree.
 */
#include "TimWriter.h"

namespace zorvtest {
namespace {

void Put(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

}  // namespace

std::string WriteTim(const TimImage& image) {
  std::string out;
  Put(out, 0x10, 4);
  // Bit 3 announces the colour table block, so it has to follow the same test as the block itself.
  Put(out, uint32_t(image.mode) | (image.clut.empty() ? 0 : 8), 4);
  if (!image.clut.empty()) {
    // The block length counts its own 12 bytes of head: 16 colours give 12 + 32 = 44.
    Put(out, 12 + uint32_t(image.clut.size()) * 2, 4);
    Put(out, 0, 4);                            // x, y
    Put(out, uint32_t(image.clut.size()), 2);  // width
    Put(out, 1, 2);                            // height
    for (uint16_t colour : image.clut) Put(out, colour, 2);
  }
  Put(out, 12 + uint32_t(image.pixels.size()), 4);
  Put(out, 0, 4);
  Put(out, image.width16, 2);
  Put(out, image.height, 2);
  return out + image.pixels;
}

std::string WriteTimClutFile(uint16_t width, uint16_t height, const std::vector<uint16_t>& colours) {
  std::string out;
  Put(out, 17, 4);
  Put(out, 0, 4);
  Put(out, 12 + uint32_t(colours.size()) * 2, 4);
  Put(out, 0, 4);
  Put(out, width, 2);
  Put(out, height, 2);
  for (uint16_t colour : colours) Put(out, colour, 2);
  return out;
}

std::string WriteClt2(const Clt2File& file) {
  std::string out = "CLT2";
  out.push_back(1);
  out.push_back(static_cast<char>(file.alignment));
  // Zeros fill the file head up to the place of the picture head.
  out.resize(file.alignment == 0 ? 16 : 128, '\0');
  const uint32_t headSize = 48;
  Put(out, headSize + file.imageSize + uint32_t(file.colours.size()), 4);  // total size
  Put(out, uint32_t(file.colours.size()), 4);
  Put(out, file.imageSize, 4);
  Put(out, headSize, 2);
  Put(out, file.colourCount, 2);
  out.push_back(0);  // picture format
  out.push_back(1);  // mip-maps
  out.push_back(static_cast<char>(file.colourType));
  out.push_back(static_cast<char>(file.imageType));
  // The fields above took 20 of the picture head's 48 bytes; the other 28 and the image are zeros,
  // so the colours start right after them.
  out.resize(out.size() + headSize - 20 + file.imageSize, '\0');
  return out + file.colours;
}

}  // namespace zorvtest
