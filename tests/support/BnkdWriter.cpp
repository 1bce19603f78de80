/*
 * Turns image descriptions into the bytes of a bank. BnkdSolid and BnkdIndexed fill in a
 * description, BuildBnkd lays out the table and the blocks, and BnkdBlockOffset reads a block's
 * place back from the finished bytes. BlockSize and AppendBlock must agree, because the offsets in
 * the table are summed from sizes before a block is written.
 */
#include "BnkdWriter.h"

#include "LeBytes.h"

namespace zorvtest {

namespace {

void Append(std::string& out, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) out += static_cast<char>(value >> (8 * i));
}

// Two 16-bit sides and five 32-bit fields: 2 * 2 + 5 * 4 = 24. A field added in AppendBlock has to
// be counted here.
constexpr size_t kBlockHead = 24;

size_t BlockSize(const BnkdImage& image) {
  return kBlockHead + 4 * image.palette.size() + image.pixels.size();
}

void AppendBlock(std::string& out, const BnkdImage& image) {
  Append(out, image.width, 2);
  Append(out, image.height, 2);
  for (uint32_t field : {image.pixelKind, image.format, static_cast<uint32_t>(image.pixels.size()),
                         image.compression, static_cast<uint32_t>(image.palette.size())})
    Append(out, field, 4);
  for (uint32_t entry : image.palette) Append(out, entry, 4);
  out += image.pixels;
}

}  // namespace

BnkdImage BnkdSolid(const std::string& name, uint16_t width, uint16_t height, uint32_t argb) {
  BnkdImage image{name, width, height, 0, 21, {}, {}};
  for (int i = 0; i < width * height; ++i) Append(image.pixels, argb, 4);
  return image;
}

BnkdImage BnkdIndexed(const std::string& name, uint16_t width, uint16_t height, uint8_t index,
                      std::vector<uint32_t> palette) {
  return {name, width, height, 8, 41, std::move(palette), std::string(size_t(width) * height, char(index))};
}

std::string BuildBnkd(const std::vector<BnkdImage>& images, uint16_t version) {
  const size_t entrySize = version == 1 ? 8 : 40;
  // The head is 12 bytes: magic, version, a zero word and the count. Two images in version 2 put
  // the first block at 12 + 2 * 40 = 92.
  const size_t blocksAt = 12 + entrySize * images.size();
  size_t total = blocksAt;
  for (const BnkdImage& image : images) total += BlockSize(image);
  // The table first, then the blocks, in one buffer of the file's size.
  std::string out;
  out.reserve(total);
  out = "BNKD";
  Append(out, version, 2);
  Append(out, 0, 2);
  Append(out, static_cast<uint32_t>(images.size()), 4);
  size_t at = blocksAt;
  for (const BnkdImage& image : images) {
    const size_t size = BlockSize(image);
    Append(out, static_cast<uint32_t>(size), 4);
    Append(out, static_cast<uint32_t>(at), 4);
    at += size;
    if (version != 1) {
      // A name is cut or zero-filled to 32 bytes and then inverted, so the filler is stored as
      // 0xFF. An empty name stays 32 plain zero bytes.
      std::string name(32, '\0');
      if (!image.name.empty())
        for (size_t i = 0; i < 32; ++i)
          name[i] = static_cast<char>(~(i < image.name.size() ? image.name[i] : 0));
      out += name;
    }
  }
  for (const BnkdImage& image : images) AppendBlock(out, image);
  return out;
}

uint32_t BnkdBlockOffset(const std::string& bank, size_t index) {
  const size_t entrySize = bank[4] == 1 ? 8 : 40;
  return GetLE32(bank, 12 + entrySize * index + 4);
}

}  // namespace zorvtest
