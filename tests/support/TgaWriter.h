// TGA files for the tests: version 1 or 2 (with the 26-byte footer), any
// image type, depth, colour map, origin and descriptor; run-length types 9
// and 10 are packed row by row into runs of equal pixels and raw packets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorvtest {

struct TgaImage {
  uint8_t imageType = 2;
  uint8_t depth = 32;
  uint16_t width = 0;
  uint16_t height = 0;
  uint16_t xOrigin = 0;
  uint16_t yOrigin = 0;
  uint8_t descriptor = 0;
  std::string id;                // image ID bytes
  uint8_t mapBits = 0;           // 15, 16, 24 or 32 with a colour map
  std::vector<uint32_t> map;     // entry values, written in mapBits / 8 bytes (16 for 15)
  std::vector<uint32_t> pixels;  // values in file order (first row of the file first)
  bool version2 = false;
};

std::string WriteTga(const TgaImage& image);

}  // namespace zorvtest
