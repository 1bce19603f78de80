// Small files of a character resource set written by hand for the drawing
// tests: a part palette with a few entries set (the rest 0), and an
// animation of one cell shown for 20 frames.
#pragma once

#include "AnmdWriter.h"
#include "TimWriter.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace zorvtest {

inline std::string PartPalette(std::initializer_list<std::pair<uint8_t, uint32_t>> entries) {
  std::vector<uint32_t> colours(256, 0);
  for (auto [index, colour] : entries) colours[index] = colour;
  Clt2File file;
  for (uint32_t c : colours)
    file.colours += std::string{char(c >> 16 & 255), char(c >> 8 & 255), char(c & 255), char(c >> 24)};
  return WriteClt2(file);
}

inline std::string OneCellAnim(const std::vector<AnmdPart>& parts) {
  return BuildAnmdImage({{0, 0, parts}}, {{20, {{20, {{0, 0}}}}}});
}

}  // namespace zorvtest
