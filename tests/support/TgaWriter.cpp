/*
 * Writes a TGA image field by field into a string: the 18-byte header, the ID, the colour map, the
 * pixels and, for version 2, the footer. WriteTga takes the header values as given and does not
 * check them against the data; PackRow handles the pixels of the run-length types.
 */
#include "TgaWriter.h"

namespace zorvtest {
namespace {

void Put(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

int BytesOf(int bits) {
  // 15-bit values take two bytes, where plain division would give one.
  return bits == 15 ? 2 : bits / 8;
}

// One row as run-length packets: runs of 2 or more equal pixels, the rest raw.
void PackRow(std::string& out, const uint32_t* row, int width, int bytes) {
  for (int x = 0; x < width;) {
    int run = 1;
    while (x + run < width && run < 128 && row[x + run] == row[x]) ++run;
    if (run >= 2) {
      // The low seven bits hold the length less one, hence the limit of 128 pixels per packet.
      out.push_back(static_cast<char>(0x80 | (run - 1)));
      Put(out, row[x], bytes);
      x += run;
      continue;
    }
    // Stops before a pixel that equals its successor, so that the pair can start a run: A A B C C
    // becomes 0x81 A, 0x00 B, 0x81 C. The last pixel of a row has no successor and joins the
    // packet.
    int raw = 1;
    while (x + raw < width && raw < 128 && (x + raw + 1 >= width || row[x + raw] != row[x + raw + 1])) ++raw;
    out.push_back(static_cast<char>(raw - 1));
    for (int i = 0; i < raw; ++i) Put(out, row[x + i], bytes);
    x += raw;
  }
}

}  // namespace

std::string WriteTga(const TgaImage& image) {
  std::string out;
  out.push_back(static_cast<char>(image.id.size()));
  out.push_back(image.map.empty() ? 0 : 1);
  out.push_back(static_cast<char>(image.imageType));
  Put(out, 0, 2);
  Put(out, uint32_t(image.map.size()), 2);
  out.push_back(static_cast<char>(image.mapBits));
  for (uint32_t v :
       {uint32_t(image.xOrigin), uint32_t(image.yOrigin), uint32_t(image.width), uint32_t(image.height)})
    Put(out, v, 2);
  out.push_back(static_cast<char>(image.depth));
  out.push_back(static_cast<char>(image.descriptor));
  out += image.id;
  for (uint32_t entry : image.map) Put(out, entry, BytesOf(image.mapBits));
  const int bytes = BytesOf(image.depth);
  const bool rle = image.imageType == 9 || image.imageType == 10;
  for (size_t row = 0; rle && row < image.height; ++row)
    PackRow(out, &image.pixels[row * image.width], image.width, bytes);
  // Writes as many pixels as are given, whatever the size fields say; the packed branch above
  // needs width x height of them.
  for (size_t i = 0; !rle && i < image.pixels.size(); ++i) Put(out, image.pixels[i], bytes);
  if (image.version2) {
    Put(out, 0, 4);  // no extension area
    Put(out, 0, 4);  // no developer directory
    out += "TRUEVISION-XFILE.";
    out.push_back('\0');
  }
  return out;
}

}  // namespace zorvtest
