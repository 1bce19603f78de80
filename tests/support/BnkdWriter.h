// Writes image banks ("BNKD", version 1 or 2): the head, the table of
// {size, offset[, name inverted in 32 bytes]}, then each image block (24-byte
// head, palette of ARGB entries, pixels as stored).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorvtest {

struct BnkdImage {
  std::string name;
  uint16_t width = 0, height = 0;
  uint32_t pixelKind = 0;  // 1, 4, 8: palette indices
  uint32_t format = 0;     // a D3DFORMAT code (41 for palette images)
  std::vector<uint32_t> palette;
  std::string pixels;
  uint32_t compression = 0;
};

// A direct-colour A8R8G8B8 image of one colour.
BnkdImage BnkdSolid(const std::string& name, uint16_t width, uint16_t height, uint32_t argb);
// A P8 image whose pixels are all the index.
BnkdImage BnkdIndexed(const std::string& name, uint16_t width, uint16_t height, uint8_t index,
                      std::vector<uint32_t> palette);

std::string BuildBnkd(const std::vector<BnkdImage>& images, uint16_t version = 2);
// Where the index-th image block begins.
uint32_t BnkdBlockOffset(const std::string& bank, size_t index);

}  // namespace zorvtest
