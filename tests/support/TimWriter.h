// Writers of the console-style image formats: TIM images, TIM colour-table
// files and CLT2 palette files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorvtest {

// A TIM image: pixel mode 0-3, an optional colour table, the width in 16-bit
// units, the height and the rows' bytes, top row first.
struct TimImage {
  int mode = 1;
  std::vector<uint16_t> clut;  // empty: no colour table
  uint16_t width16 = 0;
  uint16_t height = 0;
  std::string pixels;
};
std::string WriteTim(const TimImage& image);

// A colour-table file (kind 17) of width x height colour values.
std::string WriteTimClutFile(uint16_t width, uint16_t height, const std::vector<uint16_t>& colours);

// A CLT2 palette file: the picture head at 16 (alignment 0) or 128, then
// `imageSize` bytes of image and the colours' bytes as given.
struct Clt2File {
  uint8_t alignment = 0;
  uint8_t colourType = 3;
  uint8_t imageType = 5;
  uint16_t colourCount = 256;
  uint32_t imageSize = 0;
  std::string colours;
};
std::string WriteClt2(const Clt2File& file);

}  // namespace zorvtest
